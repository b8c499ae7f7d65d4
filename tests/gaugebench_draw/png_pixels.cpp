/*
 * Decodes an image file with the flat GDI+ API and copies its pixels into the caller's PngPixels.
 * The first call starts GDI+ for the whole process; each later call reuses that result, even a
 * failed one. A file is opened, measured, locked, copied row by row, unlocked and disposed of, and
 * a failure puts its reason in why.
 */
#include "png_pixels.h"

#include <windows.h>

// GDI+ takes its COM types (IStream, PROPID) from here when <windows.h> is lean.
#include <objidl.h>
#include <gdiplus.h>

bool read_png(const std::string &path, PngPixels &out, std::string &why) {
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    if (!started) {
        why = "GDI+ does not start";
        return false;
    }
    std::wstring wide_path(path.begin(), path.end());
    Gdiplus::GpBitmap *bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(wide_path.c_str(), &bitmap) !=
        Gdiplus::Ok) {
        why = "GDI+ cannot read " + path;
        return false;
    }
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
    Gdiplus::GpRect all(0, 0, INT(width), INT(height));
    Gdiplus::BitmapData data = {};
    // The lock converts to 32-bit ARGB whatever the file's own format, so the copy handles one
    // layout.
    bool ok = Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead,
                                                      PixelFormat32bppARGB, &data) == Gdiplus::Ok;
    if (ok) {
        out.width = int(width);
        out.height = int(height);
        out.pixels.resize(size_t(width) * height);
        for (UINT y = 0; y < height; ++y) {
            // Stride counts bytes and can be negative, hence the signed offset on a byte pointer.
            const auto *row = reinterpret_cast<const uint32_t *>(
                static_cast<const uint8_t *>(data.Scan0) + INT_PTR(y) * data.Stride);
            for (UINT x = 0; x < width; ++x)
                out.pixels[size_t(y) * width + x] = row[x] & 0x00FFFFFF;
        }
        Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data);
    } else {
        why = "GDI+ cannot reach the pixels of " + path;
    }
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return ok;
}
