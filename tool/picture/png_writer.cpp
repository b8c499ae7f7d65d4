// Saving a picture as PNG through GDI+, the platform's own encoder. The PNG
// is made in memory and then written as one file, so that a file that cannot be written is named with the system's own
// words for why.
#include "gdiplus_library.h"
#include "png_writer.h"
#include "user_files.h"

namespace gaugebench {

namespace {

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
