#include "picture_difference.h"

#include <algorithm>

namespace gaugebench {

namespace {

constexpr uint32_t differs_colour = 0x00FF0000;

bool inside(const Picture &picture, int x, int y) { return x < picture.width && y < picture.height; }

// A pixel at a quarter of its brightness, so that the red stands out.
uint32_t dimmed(uint32_t pixel) { return (pixel >> 2) & 0x003F3F3F; }

} // namespace

PictureDifference compare_pictures(const Picture &expected, const Picture &seen) {
    PictureDifference d;
    Picture &shown = d.shown;
    shown.width = std::max(expected.width, seen.width);
    shown.height = std::max(expected.height, seen.height);
    shown.pixels.assign(size_t(shown.width) * shown.height, 0);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const bool in_expected = inside(expected, x, y), in_seen = inside(seen, x, y);
            const bool same = in_expected && in_seen && expected.at(x, y) == seen.at(x, y);
            uint32_t &out = shown.pixels[size_t(y) * shown.width + x];
            if (same) {
                out = dimmed(expected.at(x, y));
                continue;
            }
            out = differs_colour;
            if (d.count++ == 0) {
                d.left = d.right = x;
                d.top = d.bottom = y;
            }
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.bottom = y;
        }
    return d;
}

} // namespace gaugebench
