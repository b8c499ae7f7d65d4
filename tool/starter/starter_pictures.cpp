/*
 * Paints two pictures in memory as palette indices and turns each into the bytes of a .bmp file.
 * Both public functions work alike: a Canvas starts filled with one colour, shapes and letters are
 * painted over it, later ones covering earlier, and bmp_file() writes out the result. They share
 * one palette, which the enumerators beside it index by position, so the two lists must keep the
 * same order.
 */
#include "starter_pictures.h"

#include <stdint.h>

#include <vector>

namespace gaugebench {

namespace {

// A picture of palette indices, top row first.
struct Canvas {
    int width, height;
    // One byte a pixel, row after row. The painting methods do not clip, so what they are given
    // must lie inside the canvas.
    std::vector<uint8_t> pixels;
    Canvas(int w, int h, uint8_t background) : width(w), height(h), pixels(size_t(w) * h, background) {}
    void fill(int x, int y, int w, int h, uint8_t index) {
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                pixels[size_t(row) * width + column] = index;
    }
    // Letters of 5 x 7 pixels, 2 apart: "A" and "P" are all the gauge writes.
    void letters(int x, int y, const char *text, uint8_t index) {
        static const char *const a[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
        static const char *const p[7] = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
        for (; *text; ++text, x += 7)
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if ((*text == 'A' ? a : p)[row][column] == '#')
                        pixels[size_t(y + row) * width + x + column] = index;
    }
    // A box with a light top-left and a dark bottom-right edge.
    void raised(int x, int y, int w, int h, uint8_t face, uint8_t light, uint8_t dark) {
        // The order makes the edges: light leaves the last column and row dark, then the face
        // leaves one pixel of light at the top and left. A 16 x 16 box gets a 14 x 14 face.
        fill(x, y, w, h, dark);
        fill(x, y, w - 1, h - 1, light);
        fill(x + 1, y + 1, w - 2, h - 2, face);
    }
};

// Appends the low two bytes as they lie in memory; on a little-endian machine that is the order a
// .bmp needs.
void put16(std::string &out, uint32_t value) { out.append(reinterpret_cast<const char *>(&value), 2); }
void put32(std::string &out, uint32_t value) { out.append(reinterpret_cast<const char *>(&value), 4); }

// The .bmp file: file header, BITMAPINFOHEADER, the palette (0x00RRGGBB
// values), rows bottom up, each padded to 4 bytes.
std::string bmp_file(const Canvas &canvas, const std::vector<uint32_t> &palette) {
    const uint32_t row_size = (uint32_t(canvas.width) + 3) & ~3u;
    const uint32_t pixel_bytes = row_size * uint32_t(canvas.height);
    // With 7 colours this is 14 + 40 + 28 = 82, so the 128 x 64 picture makes a file of 82 + 8192
    // = 8274 bytes.
    const uint32_t pixels_at = 14 + 40 + 4 * uint32_t(palette.size());
    std::string out = "BM";
    put32(out, pixels_at + pixel_bytes);
    put32(out, 0);
    put32(out, pixels_at);
    put32(out, 40);
    put32(out, uint32_t(canvas.width));
    put32(out, uint32_t(canvas.height));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // no compression
    put32(out, pixel_bytes);
    put32(out, 2835); // 72 dots an inch
    put32(out, 2835);
    put32(out, uint32_t(palette.size()));
    put32(out, 0);
    for (uint32_t colour : palette)
        put32(out, colour);
    for (int row = canvas.height - 1; row >= 0; --row) {
        out.append(reinterpret_cast<const char *>(&canvas.pixels[size_t(row) * canvas.width]), canvas.width);
        out.append(row_size - uint32_t(canvas.width), '\0');
    }
    return out;
}

enum : uint8_t { panel, light, dark, black, mark, lamp_green, lamp_light };
const std::vector<uint32_t> palette = {0x3C3C3C, 0x5A5A5A, 0x1E1E1E, 0x000000, 0xDCDCDC, 0x20C040, 0x80F0A0};

} // namespace

std::string starter_background_bmp() {
    Canvas canvas(128, 64, panel);
    canvas.raised(8, 8, 32, 16, panel, light, dark); // the AP button's footprint
    canvas.letters(18, 12, "AP", mark);
    canvas.fill(56, 8, 56, 20, black);              // the readout's box
    canvas.raised(56, 36, 16, 16, panel, light, dark);
    canvas.fill(60, 43, 8, 2, mark);                // minus
    canvas.raised(96, 36, 16, 16, panel, light, dark);
    canvas.fill(100, 43, 8, 2, mark);               // plus
    canvas.fill(103, 40, 2, 8, mark);
    return bmp_file(canvas, palette);
}

std::string starter_lamp_bmp() {
    Canvas canvas(32, 16, lamp_green);
    canvas.raised(0, 0, 32, 16, lamp_green, lamp_light, dark);
    // With the lamp's corner on the button's, at (8, 8), this is the background's (18, 12), so the
    // letters do not shift when it lights.
    canvas.letters(10, 4, "AP", dark);
    return bmp_file(canvas, palette);
}

} // namespace gaugebench
