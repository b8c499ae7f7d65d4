// The file is a BITMAPFILEHEADER and a packed DIB; GDI draws the DIB onto a
// 32-bit canvas (StretchDIBits), which is the system's decoder for every
// format it knows. Wine's LoadImage does not take a top-down file; this path
// does, on Windows and wine alike. The DIB is first copied into a buffer of
// the length its header asks for, so that a short file cannot make GDI read
// past the end.
#include "bitmap_file.h"

#include <windows.h>

#include <string.h>

#include <algorithm>

#include "picture_canvas.h"
#include "user_files.h"

namespace gaugebench {

namespace {

// Sides beyond this are taken for a damaged header, not a panel.
constexpr LONG largest_side = 4096;

// The packed DIB's header fields that say how long it is; false if it is no
// header GDI could read.
bool dib_extent(const std::string &dib, LONG &width, LONG &height, size_t &header_and_table,
                size_t &bits_size, bool &compressed) {
    if (dib.size() < sizeof(BITMAPCOREHEADER))
        return false;
    DWORD header_size = 0;
    memcpy(&header_size, dib.data(), 4);
    int depth = 0;
    DWORD colours = 0, compression = BI_RGB;
    size_t entry = sizeof(RGBQUAD);
    if (header_size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        memcpy(&core, dib.data(), sizeof core);
        width = core.bcWidth;
        height = core.bcHeight;
        depth = core.bcBitCount;
        entry = sizeof(RGBTRIPLE);
    } else if (header_size >= sizeof(BITMAPINFOHEADER) && header_size <= dib.size()) {
        BITMAPINFOHEADER info;
        memcpy(&info, dib.data(), sizeof info);
        width = info.biWidth;
        height = info.biHeight;
        depth = info.biBitCount;
        colours = info.biClrUsed;
        compression = info.biCompression;
        bits_size = info.biSizeImage;
    } else {
        return false;
    }
    if (width <= 0 || width > largest_side || height == 0 || height > largest_side ||
        height < -largest_side || (depth != 1 && depth != 4 && depth != 8 && depth != 16 &&
                                   depth != 24 && depth != 32) || colours > 256)
        return false;
    if (depth <= 8 && colours == 0)
        colours = DWORD(1) << depth;
    // Bit-field masks follow a plain information header.
    const size_t masks = compression == BI_BITFIELDS && header_size == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    header_and_table = header_size + masks + size_t(colours) * entry;
    compressed = compression == BI_RLE8 || compression == BI_RLE4;
    if (compressed) {
        if ((compression == BI_RLE8) != (depth == 8) || height < 0)
            return false;
    } else if (compression == BI_RGB || compression == BI_BITFIELDS) {
        const size_t stride = (size_t(width) * size_t(depth) + 31) / 32 * 4;
        bits_size = stride * size_t(height < 0 ? -height : height);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool read_bitmap_file(const std::string &path, Picture &out, std::string &why) {
    std::string bytes;
    if (!read_file(path, bytes, why))
        return false;
    why = path + ": not a bitmap that Windows can read";
    BITMAPFILEHEADER file = {};
    if (bytes.size() < sizeof file)
        return false;
    memcpy(&file, bytes.data(), sizeof file);
    if (file.bfType != 0x4D42) // "BM"
        return false;
    std::string dib = bytes.substr(sizeof file);
    LONG width = 0, height = 0;
    size_t header_and_table = 0, bits_size = 0;
    bool compressed = false;
    if (!dib_extent(dib, width, height, header_and_table, bits_size, compressed))
        return false;
    // The bits start where the file header says, or right after the table.
    size_t bits_at = file.bfOffBits >= sizeof file ? file.bfOffBits - sizeof file : header_and_table;
    if (bits_at < header_and_table || bits_at > dib.size())
        return false;
    std::string bits = dib.substr(bits_at);
    if (compressed) {
        // What the file holds, then an end of bitmap, so that a damaged run
        // list ends there; the header says how much there is.
        bits += std::string("\0\1", 2);
        bits_size = bits.size();
        BITMAPINFOHEADER info;
        memcpy(&info, dib.data(), sizeof info);
        info.biSizeImage = DWORD(bits_size);
        memcpy(dib.data(), &info, sizeof info);
    }
    bits.resize(std::max(bits.size(), bits_size), '\0');
    dib.resize(header_and_table);
    const LONG rows = height < 0 ? -height : height;
    Canvas canvas(width, rows);
    if (!canvas.ok())
        return false;
    const int drawn = StretchDIBits(canvas.dc(), 0, 0, width, rows, 0, 0, width, rows, bits.data(),
                                    reinterpret_cast<const BITMAPINFO *>(dib.data()),
                                    DIB_RGB_COLORS, SRCCOPY);
    if (drawn == 0 || drawn == int(GDI_ERROR))
        return false;
    out = canvas.picture();
    why.clear();
    return true;
}

} // namespace gaugebench
