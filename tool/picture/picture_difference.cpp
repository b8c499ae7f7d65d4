#include "picture_difference.h"

#include <algorithm>

namespace gaugebench {

namespace {

constexpr uint32_t differs_colour = 0x00FF0000;

bool inside(const Picture &picture, int x, int y) { return x < picture.width && y < picture.height; }

uint32_t shaded(uint32_t pixel, SameShown same) {
    if (same == SameShown::dimmed)
        return (pixel >> 2) & 0x003F3F3F;
    const uint32_t grey = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3 / 3;
    return grey << 16 | grey << 8 | grey;
}

} // namespace

PictureDifference compare_pictures(const Picture &expected, const Picture &seen, SameShown same_shown) {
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
                out = shaded(expected.at(x, y), same_shown);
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

Picture difference_picture(const Picture &old_picture, const Picture &new_picture) {
    constexpr int gap = 4;
    constexpr uint32_t background = 0x303030;
    const PictureDifference d = compare_pictures(old_picture, new_picture, SameShown::grey);
    Picture out;
    out.width = old_picture.width + new_picture.width + d.shown.width + 2 * gap;
    out.height = d.shown.height;
    out.pixels.assign(size_t(out.width) * size_t(std::max(out.height, 0)), background);
    auto place = [&](const Picture &picture, int left) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                out.pixels[size_t(y) * size_t(out.width) + size_t(left + x)] = picture.at(x, y);
    };
    place(old_picture, 0);
    place(new_picture, old_picture.width + gap);
    place(d.shown, old_picture.width + new_picture.width + 2 * gap);
    return out;
}

} // namespace gaugebench
