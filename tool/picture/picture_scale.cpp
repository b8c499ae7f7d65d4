// Enlarging a picture by whole pixels, and resizing it, nearest neighbour.
#include "picture.h"

#include <string.h>

namespace gaugebench {

// The limit comes from the constant, so the message follows a change to it.
std::string scale_range_text() {
    return "--scale takes a whole number from 1 to " + std::to_string(largest_scale);
}

// Widens each source row into the first of its output rows, then copies that row scale - 1 times
// below. `out` must have room for width * height * scale * scale pixels.
void enlarge_into(const Picture &picture, int scale, uint32_t *out) {
    const size_t width = size_t(picture.width) * scale;
    for (int y = 0; y < picture.height; ++y) {
        uint32_t *row = out + size_t(y) * scale * width;
        const uint32_t *from = &picture.pixels[size_t(y) * picture.width];
        for (int x = 0; x < picture.width; ++x)
            for (int i = 0; i < scale; ++i)
                row[size_t(x) * scale + i] = from[x];
        for (int copy = 1; copy < scale; ++copy)
            memcpy(row + copy * width, row, width * sizeof *row);
    }
}

Picture enlarged(const Picture &picture, int scale) {
    // A scale below 1 is treated as 1.
    if (scale <= 1)
        return picture;
    Picture out;
    out.width = picture.width * scale;
    out.height = picture.height * scale;
    out.pixels.resize(size_t(out.width) * out.height);
    enlarge_into(picture, scale, out.pixels.data());
    return out;
}

Picture resized(const Picture &picture, int width, int height) {
    Picture out;
    // An empty source or target size gives an empty picture, which also keeps the divisions below
    // from dividing by zero.
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // The row's centre, doubled to stay in whole numbers: from 4 rows to 2, row 0 takes 1 * 4
        // / 4 = 1 and row 1 takes 3 * 4 / 4 = 3. As 2 * y + 1 is less than 2 * height, the result
        // stays inside the source.
        const int from_y = int((int64_t(2 * y + 1) * picture.height) / (2 * height));
        for (int x = 0; x < width; ++x) {
            const int from_x = int((int64_t(2 * x + 1) * picture.width) / (2 * width));
            out.pixels[size_t(y) * width + x] = picture.at(from_x, from_y);
        }
    }
    return out;
}

} // namespace gaugebench
