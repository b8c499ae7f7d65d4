/*
 * Paints the bar by filling its whole rectangle with the frame colour and then laying the ribs
 * over it, so the frame is whatever the ribs leave uncovered.
 */
#include "ribbed_bar.h"

#include <cstdint>

#include "palette.h"

namespace painter {

namespace {
struct Rib {
    int first_column, last_column;
    std::uint8_t upper, lower; // rows 2-3, rows 4-9
};

// Widths 1, 2, 2, 3, 4, 4, 3, 2, 2, 1, one frame column between ribs.
constexpr Rib ribs[] = {
    {2, 2, 28, 29},   {4, 5, 21, 22},   {7, 8, 18, 19},   {10, 12, 17, 18}, {14, 17, 16, 17},
    {19, 22, 11, 16}, {24, 26, 10, 11}, {28, 29, 10, 11}, {31, 32, 10, 11}, {34, 34, 10, 11},
};
} // namespace

void paint_ribbed_bar(Canvas &canvas, int x, int y) {
    fill(canvas, x, y, x + ribbed_bar_width - 1, y + ribbed_bar_height - 1, ink::readout_box);
    for (const Rib &rib : ribs) {
        // Ribs cover rows 2 to 9 of the 12, which leaves two frame rows above and two below.
        fill(canvas, x + rib.first_column, y + 2, x + rib.last_column, y + 3, rib.upper);
        fill(canvas, x + rib.first_column, y + 4, x + rib.last_column, y + 9, rib.lower);
    }
}

} // namespace painter
