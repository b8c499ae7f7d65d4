// The green arrow beside the heading panel's CRS label, pointing right:
// 6 x 12, each column one row shorter at each end than the one before.
#pragma once

#include "canvas.h"

namespace painter {

void paint_arrow(Canvas &canvas, int x, int y);

} // namespace painter
