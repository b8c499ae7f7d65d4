// A picture of a panel as drawn, and what can be done with it: enlarge and
// resize it (png_writer.h saves it).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace gaugebench {

// 32-bit pixels 0x00RRGGBB, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The enlargements that draw, view and a script's draw take: 1 to this. A
// gauge is a few hundred pixels wide; 16 times that fills any screen.
inline constexpr int largest_scale = 16;
// What a --scale outside them is told.
std::string scale_range_text();

// Each pixel as a scale x scale block.
Picture enlarged(const Picture &picture, int scale);
// The same into `out`, rows of picture.width * scale pixels from the top;
// scale >= 1.
void enlarge_into(const Picture &picture, int scale, uint32_t *out);

// The picture at width x height, each pixel taken from the nearest source
// pixel (its centre's).
Picture resized(const Picture &picture, int width, int height);

} // namespace gaugebench
