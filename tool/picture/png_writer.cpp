// Saving a picture as PNG through GDI+, the platform's own encoder. GDI+ is
// loaded the first time a picture is saved, so that a command that writes no
// picture never loads it. The PNG is made in memory and then written as one
// file, so that a file that cannot be written is named with the system's own
// words for why.
#include <windows.h>

// GDI+'s headers take the COM property types from <objidl.h>, which a lean
// <windows.h> leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include "png_writer.h"
#include "user_files.h"

namespace gaugebench {

namespace {

// The few GDI+ entries the writer calls, found once.
struct GdiplusEntries {
    decltype(&Gdiplus::GdiplusStartup) startup = nullptr;
    decltype(&Gdiplus::DllExports::GdipCreateBitmapFromScan0) bitmap_from_rows = nullptr;
    decltype(&Gdiplus::DllExports::GdipSaveImageToStream) save = nullptr;
    decltype(&Gdiplus::DllExports::GdipDisposeImage) dispose = nullptr;
    // The memory stream it saves into, from OLE.
    decltype(&CreateStreamOnHGlobal) memory_stream = nullptr;
    decltype(&GetHGlobalFromStream) stream_memory = nullptr;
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
        HMODULE ole = LoadLibraryW(L"ole32.dll");
        if (!library || !ole || !find(library, "GdiplusStartup", g.startup) ||
            !find(library, "GdipCreateBitmapFromScan0", g.bitmap_from_rows) ||
            !find(library, "GdipSaveImageToStream", g.save) ||
            !find(library, "GdipDisposeImage", g.dispose) ||
            !find(ole, "CreateStreamOnHGlobal", g.memory_stream) ||
            !find(ole, "GetHGlobalFromStream", g.stream_memory))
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

// The PNG encoding of a GDI+ bitmap; false if GDI+ cannot make it.
bool encode_png(const GdiplusEntries &g, Gdiplus::GpBitmap *bitmap, std::string &png) {
    IStream *stream = nullptr;
    if (g.memory_stream(nullptr, TRUE, &stream) != S_OK)
        return false;
    bool ok = g.save(bitmap, stream, &png_encoder, nullptr) == Gdiplus::Ok;
    ULARGE_INTEGER end = {};
    LARGE_INTEGER none = {};
    HGLOBAL memory = nullptr;
    ok = ok && stream->Seek(none, STREAM_SEEK_CUR, &end) == S_OK &&
         g.stream_memory(stream, &memory) == S_OK;
    const void *bytes = ok ? GlobalLock(memory) : nullptr;
    if (bytes) {
        png.assign(static_cast<const char *>(bytes), size_t(end.QuadPart));
        GlobalUnlock(memory);
    }
    stream->Release();
    return bytes != nullptr;
}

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
    std::string png;
    const bool encoded = encode_png(*g, bitmap, png);
    g->dispose(bitmap);
    if (!encoded) {
        why = "GDI+ cannot encode the picture as PNG";
        return false;
    }
    return write_file(path, png.data(), png.size(), why);
}

} // namespace

bool save_picture(const Picture &picture, int scale, const std::string &path, std::string &why) {
    return write_png(scale > 1 ? enlarged(picture, scale) : picture, path, why);
}

} // namespace gaugebench
