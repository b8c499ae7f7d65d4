// The dark box a readout's text is drawn on: 23 rows with rounded corners.
#pragma once

#include "canvas.h"

namespace painter {

inline constexpr int readout_box_height = 23;

void paint_readout_box(Canvas &canvas, int x, int y, int width);

} // namespace painter
