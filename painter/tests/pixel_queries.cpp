/*
 * Reduces a canvas to counts, colour sets and bounds that tests can compare whole, and reads
 * little-endian numbers from file bytes, keeping no state between calls.
 */
#include "pixel_queries.h"

#include <algorithm>

using painter::Canvas;

int count_pixels(const Canvas &canvas, std::uint8_t index) {
    return static_cast<int>(std::count(canvas.pixels.begin(), canvas.pixels.end(), index));
}

// The range is not clamped here, unlike in painted_bounds; a reversed range gives an empty set.
Colours colours_in(const Canvas &canvas, PixelRange range) {
    Colours found;
    for (int y = range.y_first; y <= range.y_last; ++y)
        for (int x = range.x_first; x <= range.x_last; ++x)
            found.insert(canvas.at(x, y));
    return found;
}

PixelRange painted_bounds(const Canvas &canvas, PixelRange window) {
    PixelRange found{-1, -1, -1, -1};
    bool any = false;
    // Clamping lets a caller pass a window that reaches past the canvas edge.
    for (int y = std::max(window.y_first, 0); y <= std::min(window.y_last, canvas.height - 1); ++y)
        for (int x = std::max(window.x_first, 0); x <= std::min(window.x_last, canvas.width - 1); ++x) {
            if (canvas.at(x, y) == 0)
                continue;
            // The first hit replaces the -1 bounds, which would otherwise win every min.
            found = any ? PixelRange{std::min(found.x_first, x), std::min(found.y_first, y),
                                     std::max(found.x_last, x), std::max(found.y_last, y)}
                        : PixelRange{x, y, x, y};
            any = true;
        }
    return found;
}

std::string describe(const Colours &colours) {
    std::string text = "{";
    for (std::uint8_t index : colours) {
        if (text.size() > 1)
            text += ' ';
        text += std::to_string(index);
    }
    return text + '}';
}

// The top byte is made unsigned before the shift because 0x80 << 24 does not fit an int. Reading
// past the end throws from at().
std::uint32_t read_le32(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
    return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

std::uint16_t read_le16(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
