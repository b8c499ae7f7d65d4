// Saving a picture as PNG through GDI+, the platform's own encoder. GDI+ is
// loaded when the first picture is written, not with the program: a command
// that writes none does not pay for it.
#include <windows.h>

#include <gdiplus.h>

#include "picture.h"

namespace gaugebench {

namespace {

// The four routines of GDI+'s flat interface that the writer calls.
struct GdiplusRoutines {
    Gdiplus::Status(WINAPI *startup)(ULONG_PTR *, const Gdiplus::GdiplusStartupInput *,
                                     Gdiplus::GdiplusStartupOutput *);
    Gdiplus::GpStatus(WINGDIPAPI *create_bitmap)(INT, INT, INT, Gdiplus::PixelFormat, BYTE *,
                                                 Gdiplus::GpBitmap **);
    Gdiplus::GpStatus(WINGDIPAPI *save_image)(Gdiplus::GpImage *, const WCHAR *, const CLSID *,
                                              const Gdiplus::EncoderParameters *);
    Gdiplus::GpStatus(WINGDIPAPI *dispose_image)(Gdiplus::GpImage *);
};

template <typename Routine> bool find(HMODULE library, const char *name, Routine &routine) {
    routine = reinterpret_cast<Routine>(reinterpret_cast<void *>(GetProcAddress(library, name)));
    return routine != nullptr;
}

// GDI+ is loaded and started once for the process and left running until it
// ends; null if it cannot be.
const GdiplusRoutines *gdiplus() {
    static const GdiplusRoutines *const loaded = []() -> const GdiplusRoutines * {
        static GdiplusRoutines routines;
        HMODULE library = LoadLibraryW(L"gdiplus.dll");
        if (!library || !find(library, "GdiplusStartup", routines.startup) ||
            !find(library, "GdipCreateBitmapFromScan0", routines.create_bitmap) ||
            !find(library, "GdipSaveImageToFile", routines.save_image) ||
            !find(library, "GdipDisposeImage", routines.dispose_image))
            return nullptr;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return routines.startup(&token, &input, nullptr) == Gdiplus::Ok ? &routines : nullptr;
    }();
    return loaded;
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
    const GdiplusRoutines *gdip = gdiplus();
    if (!gdip) {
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
    if (gdip->create_bitmap(picture.width, picture.height, stride, PixelFormat24bppRGB, rows.data(),
                            &bitmap) != Gdiplus::Ok) {
        why = "GDI+ cannot make a bitmap";
        return false;
    }
    const Gdiplus::GpStatus saved =
        gdip->save_image(bitmap, wide(path).c_str(), &png_encoder, nullptr);
    gdip->dispose_image(bitmap);
    if (saved != Gdiplus::Ok) {
        why = "cannot write " + path + " (GDI+ status " + std::to_string(int(saved)) + ")";
        return false;
    }
    return true;
}

} // namespace gaugebench
