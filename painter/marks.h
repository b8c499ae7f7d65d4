// The minus and plus marks painted either side of a ribbed bar, over the
// decrease and increase click areas.
#pragma once

#include "canvas.h"

namespace painter {

// A solid 7 x 2 bar.
void paint_minus_mark(Canvas &canvas, int x, int y);
// 8 x 8: two-pixel strokes through columns 3-4 and rows 3-4.
void paint_plus_mark(Canvas &canvas, int x, int y);

} // namespace painter
