#include "readout_box.h"

#include "palette.h"

namespace painter {

void paint_readout_box(Canvas &canvas, int x, int y, int width) {
    for (int row = 0; row < readout_box_height; ++row) {
        // The first and last rows are cut back three pixels at each end, the
        // two rows inside each of them one pixel.
        const int from_edge = row < readout_box_height - 1 - row ? row : readout_box_height - 1 - row;
        const int inset = from_edge == 0 ? 3 : from_edge <= 2 ? 1 : 0;
        fill(canvas, x + inset, y + row, x + width - 1 - inset, y + row, ink::readout_box);
    }
}

} // namespace painter
