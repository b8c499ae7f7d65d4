// Builds the expected background from the feature tables, shape by shape in
// the manner of the painter: each shape knows only its own pixels.
#include "expected_map.h"

#include <stdio.h>

namespace artwork {

namespace {
struct ExpectedCanvas {
    ExpectedBackground &out;

    // Clips to the picture and replaces the whole pixel: its letter goes back to -1, so a shape
    // painted over a letter removes the letter's claim. That is why a button's letters come after
    // its face.
    void set(int x, int y, uint8_t index) {
        if (x >= 0 && x < out.width && y >= 0 && y < out.height)
            out.pixels[size_t(y) * out.width + x] = {index};
    }
    void fill(int x0, int y0, int x1, int y1, uint8_t index) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, index);
    }
    // Marks the letter's area but leaves index alone, as the colour allowed between the strokes.
    // It writes without the clipping of set(), so the spans must lie inside the picture.
    void letters(std::span<const LetterSpan> row, const char *label, int top) {
        for (const LetterSpan &l : row) {
            // Taken before the push_back, so it is the new entry's own position in letters.
            int16_t n = int16_t(out.letters.size());
            out.letters.push_back({l.glyph, label, l.x0, l.x1, top, top + glyph_rows - 1});
            for (int y = top; y < top + glyph_rows; ++y)
                for (int x = l.x0; x <= l.x1; ++x)
                    out.pixels[size_t(y) * out.width + x].letter = n;
        }
    }
};

void button(ExpectedCanvas &c, const Button &b) {
    auto at = [&](int u, int v, uint8_t index) { c.set(b.x + u, b.y + v, index); };
    c.fill(b.x, b.y, b.x + footprint_width - 1, b.y + footprint_height - 1, 16);  // face
    for (auto [u, v] : {Place{0, 0}, Place{31, 0}, Place{0, 15}})
        at(u, v, 0);
    for (int u = 1; u <= 28; ++u)
        at(u, 0, b.edge);
    for (int v = 1; v <= 12; ++v)
        at(0, v, b.edge);
    at(1, 1, b.edge);
    for (auto [u, v] : {Place{29, 0}, Place{30, 0}, Place{31, 1}, Place{0, 13}, Place{0, 14},
                        Place{1, 15}})
        at(u, v, 32);
    // Replaces the 32 just painted at (0,13), so it has to come after that loop.
    if (b.edge_reaches_row_13)
        at(0, 13, b.edge);
    at(2, 1, 39);
    at(1, 2, 39);
    at(31, 15, 9);
    // Column 32 and row 16 lie just outside the 32 x 16 footprint, so a lit picture does not cover
    // this shadow.
    for (int v = 3; v <= 15; ++v)
        at(32, v, 9);
    for (int u = 3; u <= 31; ++u)
        at(u, 16, 9);
    c.letters(b.letters, b.label, b.y + letter_row);
}

void readout_box(ExpectedCanvas &c, const ReadoutBox &b) {
    for (int r = 0; r < box_height; ++r) {
        // Rounds the corners. With x 55 and width 54, the first row runs from 55 + 3 = 58 to 55 +
        // 54 - 1 - 3 = 105, the next two from 56 to 107, and the middle rows from 55 to 108.
        int inset = (r == 0 || r == box_height - 1) ? 3 : (r <= 2 || r >= box_height - 3) ? 1 : 0;
        c.fill(b.x + inset, b.y + r, b.x + b.width - 1 - inset, b.y + r, 6);
    }
}

void ribbed_bar(ExpectedCanvas &c, Place p) {
    // The frame goes first; the ribs then cover only rows 2 to 9, so the rows above and below them
    // keep 6.
    c.fill(p.x, p.y, p.x + bar_width - 1, p.y + bar_height - 1, 6);
    for (const Rib &r : bar_ribs) {
        c.fill(p.x + r.x0, p.y + 2, p.x + r.x1, p.y + 3, r.upper);
        c.fill(p.x + r.x0, p.y + 4, p.x + r.x1, p.y + 9, r.lower);
    }
}

void minus_mark(ExpectedCanvas &c, Place p) { c.fill(p.x, p.y, p.x + 6, p.y + 1, 38); }

void plus_mark(ExpectedCanvas &c, Place p) {
    c.fill(p.x + 3, p.y, p.x + 4, p.y + 7, 38);
    c.fill(p.x, p.y + 3, p.x + 7, p.y + 4, 38);
}

void arrow(ExpectedCanvas &c, Place p) {
    // Each column loses a row at both ends, from 12 rows at column 0 to 2 at column 5, so the
    // arrow points right.
    for (int column = 0; column < 6; ++column)
        c.fill(p.x + column, p.y + column, p.x + column, p.y + 11 - column, 168);
}
} // namespace

std::string ExpectedPixel::describe() const {
    char text[16];
    snprintf(text, sizeof text, letter >= 0 ? "%u or 38" : "%u", index);
    return text;
}

ExpectedBackground expected_background(const PanelFeatures &art) {
    ExpectedBackground out{art.background.width, art.background.height, {}, {}};
    // Everything starts as ground, index 0, which remains wherever no shape paints.
    out.pixels.assign(size_t(out.width) * out.height, ExpectedPixel{0});
    ExpectedCanvas c{out};
    for (const Button &b : art.buttons)
        button(c, b);
    for (const LineRun &l : art.connector_lines)
        c.fill(l.x0, l.y0, l.x1, l.y1, 38);
    for (const ReadoutBox &b : art.boxes)
        readout_box(c, b);
    for (Place p : art.ribbed_bars)
        ribbed_bar(c, p);
    for (Place p : art.minus_marks)
        minus_mark(c, p);
    for (Place p : art.plus_marks)
        plus_mark(c, p);
    for (Place p : art.arrows)
        arrow(c, p);
    c.letters(art.ground_letters, art.ground_label, art.ground_letters_y);
    return out;
}

} // namespace artwork
