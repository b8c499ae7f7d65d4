/*
 * Makes a memory DC and a pixel buffer that both GDI and the program can write to. The buffer's
 * pointer is set last, so a non-null one means that every step worked, and the other methods go by
 * it. GDI may batch its drawing, so bits() and copy_to() flush it before the pixels are touched.
 */
#include "picture_canvas.h"

#include <string.h>

namespace gaugebench {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    // A side of zero or less still leaves a DC behind, but ok() is false.
    if (!dc_ || width <= 0 || height <= 0)
        return;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_)
        return;
    old_bitmap_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<uint32_t *>(bits);
}

Canvas::~Canvas() {
    // GDI does not delete a bitmap properly while it is selected into a DC, so the old one goes
    // back in first.
    if (old_bitmap_)
        SelectObject(dc_, old_bitmap_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

void Canvas::clear() {
    if (uint32_t *pixels = bits())
        memset(pixels, 0, size_t(width_) * height_ * sizeof *pixels);
}

uint32_t *Canvas::bits() {
    if (bits_)
        GdiFlush();
    return bits_;
}

Picture Canvas::picture() const {
    Picture out;
    copy_to(out);
    return out;
}

bool Canvas::copy_to(Picture &out) const {
    if (!bits_) {
        const bool changed = out.width != 0 || out.height != 0;
        out = Picture();
        return changed;
    }
    GdiFlush();
    const size_t count = size_t(width_) * height_;
    bool changed = out.width != width_ || out.height != height_ || out.pixels.size() != count;
    if (changed) {
        out.width = width_;
        out.height = height_;
        out.pixels.resize(count);
    }
    uint32_t *to = out.pixels.data();
    for (size_t i = 0; i < count; ++i) {
        // The top byte carries no colour and is masked off, so that it cannot make equal colours
        // count as changed.
        const uint32_t pixel = bits_[i] & 0x00FFFFFF;
        if (to[i] != pixel) {
            to[i] = pixel;
            changed = true;
        }
    }
    return changed;
}

} // namespace gaugebench
