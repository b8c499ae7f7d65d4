// The lit picture's colour change, held to the artwork expectation's
// lit-colour rule, and what it takes from the footprint.
#include <cstdint>
#include <vector>

#include "button.h"
#include "check.h"
#include "lit_picture.h"
#include "lit_rule.h"
#include "painter_tests.h"
#include "pixel_queries.h"

namespace {
using painter::Canvas;

void test_colour_change() {
    // Every colour that belongs in a footprint, in every position, on a
    // background one pixel larger all round; the picture is cut from (1, 1).
    std::vector<std::uint8_t> footprint_colours;
    for (int index = 0; index < 256; ++index)
        if (artwork::lit_colour(static_cast<std::uint8_t>(index)) >= 0)
            footprint_colours.push_back(static_cast<std::uint8_t>(index));
    const auto colour_at = [&](int x, int y) { return footprint_colours[(x + 3 * y) % footprint_colours.size()]; };
    Canvas background = painter::make_canvas(34, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 34; ++x)
            background.set(x, y, colour_at(x, y));
    const Canvas lit = painter::make_lit_picture(background, 1, 1);
    if (!check(lit.width == 32 && lit.height == 16, "lit picture is %d x %d", lit.width, lit.height))
        return;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 32; ++u) {
            const std::uint8_t painted = colour_at(u + 1, v + 1);
            check(lit.at(u, v) == artwork::lit_colour(painted), "lit (%d,%d): background %d lit as %d, expected %d",
                  u, v, painted, lit.at(u, v), artwork::lit_colour(painted));
        }
}

void test_lit_button() {
    // The three edge styles light to one and the same outline.
    Canvas plain = painter::make_canvas(33, 17), long_left = plain, bright = plain;
    painter::paint_button(plain, 0, 0, {{'A', 4}}, painter::plain_edge);
    painter::paint_button(long_left, 0, 0, {{'A', 4}}, painter::long_left_edge);
    painter::paint_button(bright, 0, 0, {{'A', 4}}, painter::bright_edge);
    const Canvas lit = painter::make_lit_picture(plain, 0, 0);
    check(painter::make_lit_picture(long_left, 0, 0).pixels == lit.pixels, "the long left edge lights differently");
    check(painter::make_lit_picture(bright, 0, 0).pixels == lit.pixels, "the bright edge lights differently");

    check(lit.at(0, 0) == 0 && lit.at(31, 0) == 0 && lit.at(0, 15) == 0 && lit.at(31, 15) == 9,
          "lit corners: %d %d %d %d", lit.at(0, 0), lit.at(31, 0), lit.at(0, 15), lit.at(31, 15));
    // The footprint's own last column and row are face: the shadow beyond
    // them stays out of the lit picture.
    check((colours_in(lit, {31, 2, 31, 14}) == Colours{242} && colours_in(lit, {2, 15, 30, 15}) == Colours{242}),
          "lit picture: its right column or bottom row is not face");
    check((colours_in(lit, {0, 0, 31, 15}) == Colours{0, 9, 19, 242}), "lit picture: other colours");
}
} // namespace

void test_lit_picture() {
    test_colour_change();
    test_lit_button();
}
