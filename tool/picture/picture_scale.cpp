// Enlarging a picture by whole pixels, and resizing it, nearest neighbour.
#include "picture.h"

namespace gaugebench {

Picture enlarged(const Picture &picture, int scale) {
    if (scale <= 1)
        return picture;
    Picture out;
    out.width = picture.width * scale;
    out.height = picture.height * scale;
    out.pixels.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[size_t(y) * out.width + x] = picture.at(x / scale, y / scale);
    return out;
}

Picture resized(const Picture &picture, int width, int height) {
    Picture out;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const int from_y = int((int64_t(2 * y + 1) * picture.height) / (2 * height));
        for (int x = 0; x < width; ++x) {
            const int from_x = int((int64_t(2 * x + 1) * picture.width) / (2 * width));
            out.pixels[size_t(y) * width + x] = picture.at(from_x, from_y);
        }
    }
    return out;
}

} // namespace gaugebench
