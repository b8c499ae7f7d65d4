#include "picture_canvas.h"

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
    if (!dc_ || width <= 0 || height <= 0)
        return;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_)
        return;
    old_bitmap_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<uint32_t *>(bits);
}

Canvas::~Canvas() {
    if (old_bitmap_)
        SelectObject(dc_, old_bitmap_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

Picture Canvas::picture() const {
    Picture out;
    if (!bits_)
        return out;
    GdiFlush();
    out.width = width_;
    out.height = height_;
    out.pixels.assign(bits_, bits_ + size_t(width_) * height_);
    for (uint32_t &pixel : out.pixels)
        pixel &= 0x00FFFFFF;
    return out;
}

} // namespace gaugebench
