// Packed device-independent bitmaps made to measure, as a bitmap resource
// holds them: a header, a colour table, the pixel rows.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

struct DibShape {
    LONG width, height;          // height < 0: stored top-down
    WORD bits_per_pixel;
    DWORD colours_used = 0;      // biClrUsed
    DWORD compression = BI_RGB;
    DWORD header_size = sizeof(BITMAPINFOHEADER);
    WORD planes = 1;
};

// Bytes in one stored row of a picture of this width and depth.
int row_bytes(LONG width, int bits_per_pixel);

// The body: its header, then a colour table of the entries the shape calls
// for (entry i holds blue i, green 2i, red 3i), then the rows, byte n of
// stored row r holding (r * 16 + n) & 0xFF. `cut` bytes are left off the end.
std::vector<uint8_t> make_dib(const DibShape &shape, size_t cut = 0);
