// Saving a picture as PNG through GDI+, the platform's own encoder.
#include <windows.h>

#include <gdiplus.h>

#include "picture.h"

namespace gaugebench {

namespace {

// GDI+ is started once for the process and left running until it ends.
bool start_gdiplus() {
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

// The class id of GDI+'s PNG encoder.
constexpr CLSID png_encoder = {0x557CF406, 0x1A04, 0x11D3,
                               {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

std::wstring wide(const std::string &text) {
    const int count = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size_t(count > 0 ? count : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), count);
    out.resize(wcslen(out.c_str()));
    return out;
}

} // namespace

bool write_png(const Picture &picture, const std::string &path, std::string &why) {
    if (!start_gdiplus()) {
        why = "GDI+ does not start";
        return false;
    }
    if (picture.width <= 0 || picture.height <= 0) {
        why = "the picture is empty";
        return false;
    }
    // 24-bit rows, blue green red, each padded to 4 bytes: no alpha channel
    // reaches the file.
    const int stride = (picture.width * 3 + 3) & ~3;
    std::vector<BYTE> rows(size_t(stride) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t pixel = picture.at(x, y);
            BYTE *out = &rows[size_t(y) * stride + size_t(x) * 3];
            out[0] = BYTE(pixel);
            out[1] = BYTE(pixel >> 8);
            out[2] = BYTE(pixel >> 16);
        }
    Gdiplus::GpBitmap *bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(picture.width, picture.height, stride,
                                                        PixelFormat24bppRGB, rows.data(),
                                                        &bitmap) != Gdiplus::Ok) {
        why = "GDI+ cannot make a bitmap";
        return false;
    }
    const Gdiplus::GpStatus saved =
        Gdiplus::DllExports::GdipSaveImageToFile(bitmap, wide(path).c_str(), &png_encoder, nullptr);
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    if (saved != Gdiplus::Ok) {
        why = "cannot write " + path + " (GDI+ status " + std::to_string(int(saved)) + ")";
        return false;
    }
    return true;
}

} // namespace gaugebench
