/*
 * Paints each run as one filled rectangle, all in one colour, so overlaps don't show.
 */
#include "connector.h"

#include "palette.h"

namespace painter {

void paint_connector(Canvas &canvas, std::span<const Run> runs) {
    for (const Run &run : runs)
        fill(canvas, run.first_x, run.first_row, run.last_x, run.last_row, ink::letter);
}

} // namespace painter
