// The bitmap writer: header fields, colour table, row fill and row order.
#include <cstdint>
#include <vector>

#include "bmp_writer.h"
#include "check.h"
#include "painter_tests.h"
#include "pixel_queries.h"
#include "panel_features.h"

namespace {
using painter::Canvas;
using painter::encode_bmp_file;
using painter::encode_packed_dib;
using painter::make_canvas;
using painter::stored_row_length;

// 319 wide, so each stored row needs one fill byte; every pixel differs
// from its neighbours in both directions.
Canvas sample_canvas() {
    Canvas canvas = make_canvas(319, 79);
    // Values run from 1 to 255, so no pixel can be mistaken for a zero fill byte. A step right
    // adds 7 and a step down adds 13, modulo 255, which is why neighbours differ.
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.set(x, y, static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 255));
    return canvas;
}

void test_headers() {
    const std::vector<std::uint8_t> file = encode_bmp_file(sample_canvas(), 2897);
    // After the 14-byte file header come 40 bytes of info header, 1024 of colour table and 79 rows
    // of 320 bytes: 40 + 1024 + 25280 = 26344.
    check(file.size() == 14 + 26344, "file is %zu bytes", file.size());
    check(file[0] == 'B' && file[1] == 'M', "file does not begin with BM");
    // Offsets count from the start of the file, so the info header's fields begin at 14. The
    // pixels start at 14 + 40 + 1024 = 1078.
    const struct {
        std::size_t offset;
        int bytes;
        std::uint32_t value;
        const char *field;
    } fields[] = {
        {2, 4, 14 + 26344, "bfSize"},   {6, 2, 0, "bfReserved1"},      {8, 2, 0, "bfReserved2"},
        {10, 4, 1078, "bfOffBits"},     {14, 4, 40, "biSize"},         {18, 4, 319, "biWidth"},
        {22, 4, 79, "biHeight"},        {26, 2, 1, "biPlanes"},        {28, 2, 8, "biBitCount"},
        {30, 4, 0, "biCompression"},    {34, 4, 25280, "biSizeImage"}, {38, 4, 2897, "biXPelsPerMeter"},
        {42, 4, 2897, "biYPelsPerMeter"}, {46, 4, 256, "biClrUsed"},   {50, 4, 256, "biClrImportant"},
    };
    for (const auto &field : fields) {
        const std::uint32_t seen = field.bytes == 2 ? read_le16(file, field.offset) : read_le32(file, field.offset);
        check(seen == field.value, "%s: %u, expected %u", field.field, seen, field.value);
    }

    // The packed form is the same picture without the 14-byte file header, so both encoders must
    // agree byte for byte from there on.
    const std::vector<std::uint8_t> dib = encode_packed_dib(sample_canvas(), 2897);
    check(std::vector<std::uint8_t>(file.begin() + 14, file.end()) == dib,
          "the file after its header is not the packed bitmap");
}

void test_colour_table() {
    const std::vector<std::uint8_t> dib = encode_packed_dib(make_canvas(4, 1), 2833);
    // The entries the pictures paint with, as the artwork expectation lists them.
    std::vector<bool> is_used(256, false);
    for (const artwork::PaletteEntry &entry : artwork::used_palette) {
        is_used[entry.index] = true;
        // Stored blue, green, red, 0: read as one little-endian word, that is 0x00RRGGBB.
        const std::uint32_t stored = read_le32(dib, 40 + 4 * entry.index);
        // Index 168, with red 55, green 176 and blue 19, gives 0x0037B013, read at offset 40 + 4 *
        // 168 = 712.
        const std::uint32_t rgb = std::uint32_t(entry.red) << 16 | entry.green << 8 | entry.blue;
        check(stored == rgb, "colour %d: stored 0x%08X, expected 0x%08X", entry.index, stored, rgb);
    }
    // The whole word has to be zero, so a stray fourth byte in an unused entry counts as well.
    int coloured_unused = 0;
    for (int index = 0; index < 256; ++index)
        coloured_unused += !is_used[index] && read_le32(dib, 40 + 4 * index) != 0;
    check(coloured_unused == 0, "%d unused colour entries are not black", coloured_unused);
}

void test_rows() {
    // Row lengths round the width up to a multiple of four: 5 becomes 8 and 319 becomes 320, while
    // 192 is kept.
    const struct {
        int width, row_length;
    } lengths[] = {{1, 4}, {4, 4}, {5, 8}, {32, 32}, {192, 192}, {319, 320}};
    for (const auto &length : lengths)
        check(stored_row_length(length.width) == length.row_length, "%d wide: rows of %d bytes", length.width,
              stored_row_length(length.width));

    // The first stored row is the bottom row; each ends in one zero byte.
    const Canvas canvas = sample_canvas();
    const std::vector<std::uint8_t> dib = encode_packed_dib(canvas, 2897);
    int misplaced = 0, unfilled = 0;
    for (int stored = 0; stored < 79; ++stored) {
        // Pixel rows follow the 40-byte header and the 1024-byte colour table. Stored row 0 is
        // compared with canvas row 78, and stored row 78 with canvas row 0.
        const std::size_t row = 40 + 1024 + static_cast<std::size_t>(stored) * 320;
        for (int x = 0; x < 319; ++x)
            misplaced += dib[row + x] != canvas.at(x, 78 - stored);
        unfilled += dib[row + 319] != 0;
    }
    check(misplaced == 0 && unfilled == 0, "rows: %d pixels misplaced, %d fill bytes not zero", misplaced,
          unfilled);
}
} // namespace

void test_bmp_writer() {
    test_headers();
    test_colour_table();
    test_rows();
}
