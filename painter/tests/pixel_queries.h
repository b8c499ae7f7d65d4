// Pixel queries the painter's tests share, and little-endian reads of the
// files it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"

// The pixels from (x_first, y_first) to (x_last, y_last), both corners included.
struct PixelRange {
    int x_first, y_first, x_last, y_last;
    bool operator==(const PixelRange &) const = default;
};

using Colours = std::set<std::uint8_t>;

int count_pixels(const painter::Canvas &canvas, std::uint8_t index);
Colours colours_in(const painter::Canvas &canvas, PixelRange range);
// The bounds of the pixels of `window` that are not ground; all -1 when there are none.
PixelRange painted_bounds(const painter::Canvas &canvas, PixelRange window);
std::string describe(const Colours &colours);

std::uint32_t read_le32(const std::vector<std::uint8_t> &bytes, std::size_t offset);
std::uint16_t read_le16(const std::vector<std::uint8_t> &bytes, std::size_t offset);
