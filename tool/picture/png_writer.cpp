// Saving a picture as PNG through GDI+, the platform's own encoder. GDI+ is
// loaded the first time a picture is saved, so that a command that writes no
// picture never loads it.
#include <windows.h>

#include <gdiplus.h>

#include "png_writer.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// The few GDI+ entries the writer calls, found once.
struct GdiplusEntries {
    decltype(&Gdiplus::GdiplusStartup) startup = nullptr;
    decltype(&Gdiplus::DllExports::GdipCreateBitmapFromScan0) bitmap_from_rows = nullptr;
    decltype(&Gdiplus::DllExports::GdipSaveImageToFile) save = nullptr;
    decltype(&Gdiplus::DllExports::GdipDisposeImage) dispose = nullptr;
};

template <typename Entry> bool find(HMODULE library, const char *name, Entry &entry) {
    entry = reinterpret_cast<Entry>(reinterpret_cast<void *>(GetProcAddress(library, name)));
    return entry != nullptr;
}

// GDI+ is started once for the process and left running until it ends; null
// if it cannot be loaded or started.
const GdiplusEntries *gdiplus() {
    static const GdiplusEntries *loaded = []() -> const GdiplusEntries * {
        static GdiplusEntries g;
        HMODULE library = LoadLibraryW(L"gdiplus.dll");
        if (!library || !find(library, "GdiplusStartup", g.startup) ||
            !find(library, "GdipCreateBitmapFromScan0", g.bitmap_from_rows) ||
            !find(library, "GdipSaveImageToFile", g.save) ||
            !find(library, "GdipDisposeImage", g.dispose))
            return nullptr;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return g.startup(&token, &input, nullptr) == Gdiplus::Ok ? &g : nullptr;
    }();
    return loaded;
}

// The class id of GDI+'s PNG encoder.
constexpr CLSID png_encoder = {0x557CF406, 0x1A04, 0x11D3,
                               {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

bool write_png(const Picture &picture, const std::string &path, std::string &why) {
    const GdiplusEntries *g = gdiplus();
    if (!g) {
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
    if (g->bitmap_from_rows(picture.width, picture.height, stride, PixelFormat24bppRGB, rows.data(),
                            &bitmap) != Gdiplus::Ok) {
        why = "GDI+ cannot make a bitmap";
        return false;
    }
    const Gdiplus::GpStatus saved = g->save(bitmap, widen(path).c_str(), &png_encoder, nullptr);
    g->dispose(bitmap);
    if (saved != Gdiplus::Ok) {
        why = "cannot write " + path + " (GDI+ status " + std::to_string(int(saved)) + ")";
        return false;
    }
    return true;
}

} // namespace

bool save_picture(const Picture &picture, int scale, const std::string &path, std::string &why) {
    return write_png(scale > 1 ? enlarged(picture, scale) : picture, path, why);
}

} // namespace gaugebench
