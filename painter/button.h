// A mode button: a 32 x 16 footprint whose top-left pixel is its lamp's
// position, lit from the top left, with a one-pixel shadow outside the
// footprint to the right and below.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "glyphs.h"
#include "palette.h"

namespace painter {

// The light edge along the button's top row and left column.
struct ButtonEdge {
    std::uint8_t index = ink::edge;
    int left_last_row = 12; // the left column is lit from row 1 to this row
};

inline constexpr ButtonEdge plain_edge{};
// HDG's left edge runs one row further down, over (0,13).
inline constexpr ButtonEdge long_left_edge{ink::edge, 13};
// MCH and BC: the edge in the letters' brighter grey.
inline constexpr ButtonEdge bright_edge{ink::letter, 12};

inline constexpr int button_width = 32;
inline constexpr int button_height = 16;
inline constexpr int label_row = 3; // the letters' top row in the footprint

// Paints the button with its footprint at (x, y); the label's letter offsets
// count from the footprint's left edge.
void paint_button(Canvas &canvas, int x, int y, Label label, ButtonEdge edge = plain_edge);

} // namespace painter
