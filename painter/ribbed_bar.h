// The ribbed bar between a minus and a plus mark: 37 x 12, a dark frame
// round ten ribs that darken from left to right, each rib a step darker in
// its top two rows.
#pragma once

#include "canvas.h"

namespace painter {

inline constexpr int ribbed_bar_width = 37;
inline constexpr int ribbed_bar_height = 12;

void paint_ribbed_bar(Canvas &canvas, int x, int y);

} // namespace painter
