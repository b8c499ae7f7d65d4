/*
 * Keeps a picture in one row-by-row vector and checks the coordinates of every access made through
 * at and set. Since fill paints through set, a rectangle that runs off the canvas throws part way,
 * leaving the pixels before that point painted.
 */
#include "canvas.h"

#include <stdexcept>
#include <string>

namespace painter {

namespace {
void require_on_canvas(const Canvas &canvas, int x, int y) {
    // Without the test on x, x = width would silently reach the next row's first pixel.
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies off a " + std::to_string(canvas.width) + " x " +
                                std::to_string(canvas.height) + " picture");
}
} // namespace

std::uint8_t Canvas::at(int x, int y) const {
    require_on_canvas(*this, x, y);
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void Canvas::set(int x, int y, std::uint8_t index) {
    require_on_canvas(*this, x, y);
    pixels[static_cast<std::size_t>(y) * width + x] = index;
}

Canvas make_canvas(int width, int height) {
    return Canvas{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
}

void fill(Canvas &canvas, int x_first, int y_first, int x_last, int y_last, std::uint8_t index) {
    for (int y = y_first; y <= y_last; ++y)
        for (int x = x_first; x <= x_last; ++x)
            canvas.set(x, y, index);
}

} // namespace painter
