/*
 * Builds bitmap bodies byte by byte from a shape, impossible shapes included, so that a reader can
 * be tested on contents known in advance.
 */
#include "dib_bodies.h"

#include <string.h>

// Rows are padded to whole 32-bit units: 9 pixels of 1 bit give (9 + 31) / 32 * 4 = 4 bytes.
int row_bytes(LONG width, int bits_per_pixel) { return int((width * bits_per_pixel + 31) / 32 * 4); }

std::vector<uint8_t> make_dib(const DibShape &shape, size_t cut) {
    DWORD entries = shape.colours_used;
    if (shape.bits_per_pixel <= 8 && entries == 0)
        entries = DWORD(1) << shape.bits_per_pixel;
    const LONG rows = shape.height < 0 ? -shape.height : shape.height;
    const int stride = row_bytes(shape.width, shape.bits_per_pixel);

    // A stated header size of 12 still gets 40 bytes, because h is copied in whole.
    std::vector<uint8_t> body(shape.header_size < sizeof(BITMAPINFOHEADER) ? sizeof(BITMAPINFOHEADER)
                                                                          : shape.header_size);
    BITMAPINFOHEADER h{};
    h.biSize = shape.header_size;
    h.biWidth = shape.width;
    h.biHeight = shape.height;
    h.biPlanes = shape.planes;
    h.biBitCount = shape.bits_per_pixel;
    h.biCompression = shape.compression;
    h.biSizeImage = DWORD(stride * rows);
    h.biClrUsed = shape.colours_used;
    memcpy(body.data(), &h, sizeof h);
    // A claim of 300 colours still writes just 256 entries.
    for (DWORD i = 0; i < entries && i < 256; ++i) {
        const uint8_t entry[4] = {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0};
        body.insert(body.end(), entry, entry + 4);
    }
    for (LONG r = 0; r < rows; ++r)
        for (int n = 0; n < stride; ++n)
            body.push_back(uint8_t(r * 16 + n));
    // cut must not exceed the body's size, as the subtraction is unsigned.
    body.resize(body.size() - cut);
    return body;
}
