/*
 * Paints six vertical strokes, from rows y..y+11 at column 0 to y+5..y+6 at column 5.
 */
#include "arrow.h"

#include "palette.h"

namespace painter {

void paint_arrow(Canvas &canvas, int x, int y) {
    for (int column = 0; column < 6; ++column)
        fill(canvas, x + column, y + column, x + column, y + 11 - column, ink::arrow);
}

} // namespace painter
