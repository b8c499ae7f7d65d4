// A connector line from a mode button down to the readout box it governs,
// given row by row as runs of panel pixels.
#pragma once

#include <span>

#include "canvas.h"

namespace painter {

// Columns first_x..last_x in each of rows first_row..last_row.
struct Run {
    int first_row, last_row;
    int first_x, last_x;
};

void paint_connector(Canvas &canvas, std::span<const Run> runs);

} // namespace painter
