#include "marks.h"

#include "palette.h"

void paint_minus_mark(Canvas &canvas, int x, int y) {
    fill(canvas, x, x + 6, y, y + 1, ink::letter);
}

void paint_plus_mark(Canvas &canvas, int x, int y) {
    fill(canvas, x + 3, x + 4, y, y + 7, ink::letter);
    fill(canvas, x, x + 7, y + 3, y + 4, ink::letter);
}
