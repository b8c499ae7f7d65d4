// Enlarging a picture by whole pixels, nearest neighbour.
#include "picture.h"

namespace gaugebench {

// Fills each output pixel from the source pixel at its coordinates divided by scale: at scale 3,
// columns 3 to 5 read column 1. A scale below 2 returns an unchanged copy.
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

} // namespace gaugebench
