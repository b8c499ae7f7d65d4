// The lit picture's colour change, and what it takes from the footprint.
#include <cstdint>

#include "button.h"
#include "check.h"
#include "lit_picture.h"
#include "painter_tests.h"
#include "scene_checks.h"

namespace {
const struct {
    std::uint8_t painted, lit;
} colour_change[] = {{16, 242}, {39, 242}, {38, 19}, {37, 19}, {32, 19}, {0, 0}, {9, 9}};

void test_colour_change() {
    // Every colour a footprint holds, in every position, on a background one
    // pixel larger all round; the picture is cut from (1, 1).
    Canvas background = make_canvas(34, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 34; ++x)
            background.set(x, y, colour_change[(x + 3 * y) % std::size(colour_change)].painted);
    const Canvas lit = make_lit_picture(background, 1, 1);
    check(lit.width == 32 && lit.height == 16, "lit picture is %d x %d", lit.width, lit.height);
    int wrong = 0;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 32; ++u)
            wrong += lit.at(u, v) != colour_change[(u + 1 + 3 * (v + 1)) % std::size(colour_change)].lit;
    check(wrong == 0, "colour change: %d pixels wrong", wrong);
}

void test_lit_button() {
    // The three edge styles light to one and the same outline.
    Canvas plain = make_canvas(33, 17), long_left = plain, bright = plain;
    paint_button(plain, 0, 0, {{'A', 4}}, plain_edge);
    paint_button(long_left, 0, 0, {{'A', 4}}, long_left_edge);
    paint_button(bright, 0, 0, {{'A', 4}}, bright_edge);
    const Canvas lit = make_lit_picture(plain, 0, 0);
    check(make_lit_picture(long_left, 0, 0).pixels == lit.pixels, "the long left edge lights differently");
    check(make_lit_picture(bright, 0, 0).pixels == lit.pixels, "the bright edge lights differently");

    check(lit.at(0, 0) == 0 && lit.at(31, 0) == 0 && lit.at(0, 15) == 0 && lit.at(31, 15) == 9,
          "lit corners: %d %d %d %d", lit.at(0, 0), lit.at(31, 0), lit.at(0, 15), lit.at(31, 15));
    // The footprint's own last column and row are face: the shadow beyond
    // them stays out of the lit picture.
    check((colours_in(lit, {31, 31, 2, 14}) == Colours{242} && colours_in(lit, {2, 30, 15, 15}) == Colours{242}),
          "lit picture: its right column or bottom row is not face");
    check((colours_in(lit, {0, 31, 0, 15}) == Colours{0, 9, 19, 242}), "lit picture: other colours");
}
} // namespace

void test_lit_picture() {
    test_colour_change();
    test_lit_button();
}
