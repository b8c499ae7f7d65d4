// The file is read whole through user_files.h (so a missing file has its one
// wording), handed to GDI+ as a memory stream and its pixels taken as 32-bit
// RGB rows; an alpha channel is left out.
#include "png_reader.h"

#include <string.h>

#include "gdiplus_library.h"
#include "user_files.h"

namespace gaugebench {

namespace {

// The bytes as an OLE memory stream; null if it cannot be made.
IStream *stream_of(const GdiplusEntries &g, const std::string &bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (!memory)
        return nullptr;
    if (void *to = GlobalLock(memory)) {
        memcpy(to, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    IStream *stream = nullptr;
    if (g.memory_stream(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

bool copy_pixels(const GdiplusEntries &g, Gdiplus::GpBitmap *bitmap, Picture &picture) {
    UINT width = 0, height = 0;
    if (g.width(bitmap, &width) != Gdiplus::Ok || g.height(bitmap, &height) != Gdiplus::Ok ||
        width == 0 || height == 0)
        return false;
    const Gdiplus::GpRect all(0, 0, INT(width), INT(height));
    Gdiplus::BitmapData rows = {};
    if (g.lock_rows(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &rows) !=
        Gdiplus::Ok)
        return false;
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels.resize(size_t(width) * height);
    for (UINT y = 0; y < height; ++y) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(
            static_cast<const BYTE *>(rows.Scan0) + INT_PTR(y) * rows.Stride);
        for (UINT x = 0; x < width; ++x)
            picture.pixels[size_t(y) * width + x] = row[x] & 0x00FFFFFF;
    }
    g.unlock_rows(bitmap, &rows);
    return true;
}

} // namespace

bool read_picture(const std::string &path, Picture &picture, std::string &why) {
    std::string bytes;
    if (!read_file(path, bytes, why))
        return false;
    const GdiplusEntries *g = gdiplus();
    if (!g) {
        why = "GDI+ does not start";
        return false;
    }
    IStream *stream = stream_of(*g, bytes);
    Gdiplus::GpBitmap *bitmap = nullptr;
    const bool decoded = stream && g->bitmap_from_stream(stream, &bitmap) == Gdiplus::Ok;
    const bool read = decoded && copy_pixels(*g, bitmap, picture);
    if (bitmap)
        g->dispose(bitmap);
    if (stream)
        stream->Release();
    if (!read)
        why = path + ": not a picture GDI+ can read";
    return read;
}

} // namespace gaugebench
