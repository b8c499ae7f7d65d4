// The heading and course panel, painted in the order of its picture table;
// its buttons, lamps and readout boxes come from the panel's table.
#include "arrow.h"
#include "button.h"
#include "heading_table.h"
#include "marks.h"
#include "panel_art.h"
#include "panel_rows.h"
#include "readout_box.h"
#include "ribbed_bar.h"

namespace painter {

using namespace heading_table;

PanelArt heading_panel_art() {
    Canvas art = make_canvas(background.width, background.height);
    paint_button(art, hdg.at.x, hdg.at.y, {{'H', 4}, {'D', 13}, {'G', 22}}, long_left_edge);
    paint_button(art, lvl.at.x, lvl.at.y, {{'L', 6}, {'V', 13}, {'L', 23}});
    paint_button(art, yd.at.x, yd.at.y, {{'Y', 6}, {'/', 14}, {'D', 19}});
    paint_button(art, at.at.x, at.at.y, {{'A', 4}, {'/', 14}, {'T', 19}});

    paint_box(art, heading);
    paint_minus_mark(art, 53, 33);
    paint_ribbed_bar(art, 63, 28);
    paint_plus_mark(art, 103, 30);

    paint_box(art, course);
    paint_minus_mark(art, 53, 83);
    paint_ribbed_bar(art, 63, 78);
    paint_plus_mark(art, 103, 80);

    paint_label(art, 7, 56, {{'C', 0}, {'R', 9}, {'S', 18}});
    paint_arrow(art, 40, 55);

    return {std::move(art), 2865, {lamp_of(hdg), lamp_of(lvl), lamp_of(yd), lamp_of(at)}};
}

} // namespace painter
