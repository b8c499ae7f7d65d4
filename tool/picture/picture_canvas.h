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
    // Every pixel black (0), as a new surface starts.
    void clear();
    // The pixels as 0x00RRGGBB, rows from the top.
    Picture picture() const;
    // Copies the pixels into `out` as picture() gives them; true if `out`
    // held other pixels (or another size) before.
    bool copy_to(Picture &out) const;
    // The surface's own 32-bit pixels, rows from the top, for writing
    // directly; GDI's drawing is flushed first.
    uint32_t *bits();

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    uint32_t *bits_ = nullptr;
};

} // namespace gaugebench
