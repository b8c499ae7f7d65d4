/*
 * Looks up a bitmap resource and fills a Dib with pointers straight into the module's data, so the
 * module has to stay loaded while the Dib is in use. A missing or too short resource gives false
 * and a reason. A picture of another format gives true with only its id, size and header set, and
 * pixels_usable() tells it apart.
 */
#include "dib.h"

#include <stdio.h>

bool load_dib(HMODULE module, int id, Dib &out, std::string &why) {
    out = Dib{};
    out.id = id;
    HRSRC found = FindResourceExA(module, RT_BITMAP, MAKEINTRESOURCEA(id),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto *body = loaded ? static_cast<const uint8_t *>(LockResource(loaded)) : nullptr;
    char text[80];
    if (!body) {
        snprintf(text, sizeof text, "no bitmap %d in language 1033: error %lu", id, GetLastError());
        why = text;
        return false;
    }
    out.size = SizeofResource(module, found);
    if (out.size < sizeof(BITMAPINFOHEADER)) {
        snprintf(text, sizeof text, "bitmap %d is %lu bytes, too short for its header", id, out.size);
        why = text;
        return false;
    }
    out.header = reinterpret_cast<const BITMAPINFOHEADER *>(body);
    const BITMAPINFOHEADER &h = *out.header;
    if (h.biSize != sizeof h || h.biBitCount != 8 || h.biWidth <= 0 || h.biHeight <= 0 ||
        h.biWidth > 4096 || h.biHeight > 4096)
        return true;
    // Rows are padded to 4 bytes: 319 pixels give (2552 + 31) / 32 = 80 units, so 320 bytes. With
    // 79 rows the body then needs 40 + 1024 + 25280 = 26344 bytes.
    size_t stride = ((size_t(h.biWidth) * 8 + 31) / 32) * 4;
    size_t needed = sizeof h + 256 * sizeof(RGBQUAD) + stride * size_t(h.biHeight);
    if (out.size < needed)
        return true;
    out.colours = reinterpret_cast<const RGBQUAD *>(body + sizeof h);
    out.rows = body + sizeof h + 256 * sizeof(RGBQUAD);
    out.width = int(h.biWidth);
    out.height = int(h.biHeight);
    out.stride = int(stride);
    return true;
}
