/*
 * Builds both marks from filled rectangles, with (x, y) as the mark's top-left corner.
 */
#include "marks.h"

#include "palette.h"

namespace painter {

void paint_minus_mark(Canvas &canvas, int x, int y) {
    fill(canvas, x, y, x + 6, y + 1, ink::letter);
}

void paint_plus_mark(Canvas &canvas, int x, int y) {
    fill(canvas, x + 3, y, x + 4, y + 7, ink::letter);
    fill(canvas, x, y + 3, x + 7, y + 4, ink::letter);
}

} // namespace painter
