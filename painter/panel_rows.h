// What a scene takes from its panel's table: a button's footprint and the
// lamp lit over it, a readout's box.
#pragma once

#include "panel_art.h"
#include "panel_table.h"
#include "readout_box.h"

namespace painter {

inline Lamp lamp_of(const panel::ModeButton &button) {
    return {button.lamp_picture, button.at.x, button.at.y};
}

inline void paint_box(Canvas &art, const panel::Readout &readout) {
    paint_readout_box(art, readout.box_at.x, readout.box_at.y, readout.box_width);
}

} // namespace painter
