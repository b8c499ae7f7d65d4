// A 32-bit top-down DIB section with a memory DC selected into it: the
// surface a picture is drawn on with GDI, read back as a Picture.
#pragma once

#include <windows.h>

#include "picture.h"

namespace gaugebench {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    bool ok() const { return bits_ != nullptr; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels as 0x00RRGGBB, rows from the top.
    Picture picture() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    uint32_t *bits_ = nullptr;
};

} // namespace gaugebench
