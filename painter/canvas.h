// A picture being painted: one colour-table index per pixel, rows top-down
// as the picture is seen. Ranges are inclusive, as in the panels' tables.
#pragma once

#include <cstdint>
#include <vector>

namespace painter {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // row y begins at y * width

    std::uint8_t at(int x, int y) const;
    // A pixel off the canvas is a layout mistake: throws std::out_of_range.
    void set(int x, int y, std::uint8_t index);
};

// A canvas of the given size, every pixel ground (index 0).
Canvas make_canvas(int width, int height);

// Paints the pixels from (x_first, y_first) to (x_last, y_last), both corners included.
void fill(Canvas &canvas, int x_first, int y_first, int x_last, int y_last, std::uint8_t index);

} // namespace painter
