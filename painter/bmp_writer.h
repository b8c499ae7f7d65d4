// 8-bit uncompressed Windows bitmaps with the shared colour table, rows
// stored bottom-up and filled out with zero bytes to whole four-byte units.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace painter {

inline constexpr int bmp_file_header_size = 14;
inline constexpr int bmp_info_header_size = 40;
inline constexpr int bmp_colour_table_size = 256 * 4;

// Bytes in one stored row of a picture this wide.
int stored_row_length(int width);

// The packed device-independent bitmap, as a bitmap resource holds it:
// BITMAPINFOHEADER, colour table, pixel rows.
std::vector<std::uint8_t> encode_packed_dib(const Canvas &canvas, std::int32_t pels_per_metre);

// A .bmp file: the 14-byte BITMAPFILEHEADER, then the packed bitmap. The
// resource compiler strips the file header again.
std::vector<std::uint8_t> encode_bmp_file(const Canvas &canvas, std::int32_t pels_per_metre);

} // namespace painter
