/*
 * Turns a canvas into the bytes of a bitmap, appended front to back to one vector. The packed form
 * is built first; the file form calls it and puts 14 bytes in front, so both carry the same
 * picture. Header fields go through two helpers that write the low byte first, whatever the byte
 * order of the machine running the painter.
 */
#include "bmp_writer.h"

#include "palette.h"

namespace painter {

namespace {
void put16(std::vector<std::uint8_t> &out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}
} // namespace

// Integer division rounds up to a multiple of four: 319 gives 322 / 4 * 4 = 320, while 32 stays
// 32.
int stored_row_length(int width) { return (width + 3) / 4 * 4; }

std::vector<std::uint8_t> encode_packed_dib(const Canvas &canvas, std::int32_t pels_per_metre) {
    const int row_length = stored_row_length(canvas.width);
    const auto image_size = static_cast<std::uint32_t>(row_length * canvas.height);
    std::vector<std::uint8_t> out;
    out.reserve(bmp_info_header_size + bmp_colour_table_size + image_size);

    put32(out, bmp_info_header_size);
    put32(out, static_cast<std::uint32_t>(canvas.width));
    put32(out, static_cast<std::uint32_t>(canvas.height)); // positive: bottom-up
    put16(out, 1);                                          // planes
    put16(out, 8);                                          // bits per pixel
    put32(out, 0);                                          // BI_RGB
    put32(out, image_size);
    put32(out, static_cast<std::uint32_t>(pels_per_metre));
    put32(out, static_cast<std::uint32_t>(pels_per_metre));
    put32(out, 256); // colours used
    put32(out, 256); // colours important

    // The colour counts above and the file's pixel offset both rely on this table having 256
    // entries.
    for (const Rgb &entry : colour_table()) {
        out.push_back(entry.blue);
        out.push_back(entry.green);
        out.push_back(entry.red);
        out.push_back(0);
    }

    for (int y = canvas.height - 1; y >= 0; --y) {
        const auto row = canvas.pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width;
        out.insert(out.end(), row, row + canvas.width);
        // A row 319 wide gets one zero byte; a width divisible by four gets none.
        out.insert(out.end(), static_cast<std::size_t>(row_length - canvas.width), 0);
    }
    return out;
}

std::vector<std::uint8_t> encode_bmp_file(const Canvas &canvas, std::int32_t pels_per_metre) {
    const std::vector<std::uint8_t> dib = encode_packed_dib(canvas, pels_per_metre);
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(bmp_file_header_size + dib.size()));
    put16(out, 0);
    put16(out, 0);
    // Pixel rows start at byte 14 + 40 + 1024 = 1078 of the file.
    put32(out, bmp_file_header_size + bmp_info_header_size + bmp_colour_table_size);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

} // namespace painter
