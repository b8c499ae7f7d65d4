// The pixel font: each glyph's size, and its strokes where a rule can be
// read off the pixels.
#include <stdexcept>
#include <vector>

#include "check.h"
#include "glyphs.h"
#include "painter_tests.h"
#include "pixel_queries.h"

namespace {
using painter::Canvas;
using painter::Glyph;
using painter::glyph;
using painter::glyph_height;
using painter::glyph_table;

struct RowRun {
    int first, last;
};

std::vector<RowRun> runs_in_row(const Glyph &g, int row, int from, int to) {
    std::vector<RowRun> runs;
    for (int column = from; column <= to; ++column) {
        if (!g.ink(column, row))
            continue;
        if (!runs.empty() && runs.back().last == column - 1)
            runs.back().last = column;
        else
            runs.push_back({column, column});
    }
    return runs;
}

void test_sizes() {
    const struct {
        char name;
        int width;
    } widths[] = {{'A', 9}, {'B', 7}, {'C', 8}, {'D', 7}, {'G', 8}, {'H', 7}, {'L', 6}, {'M', 9},
                  {'N', 7}, {'P', 7}, {'R', 8}, {'S', 7}, {'T', 8}, {'V', 9}, {'Y', 8}, {'/', 4}};
    check(glyph_table().size() == std::size(widths), "font has %zu glyphs", glyph_table().size());
    for (const auto &expected : widths) {
        check(glyph(expected.name).width() == expected.width, "glyph %c: width %d, expected %d", expected.name,
              glyph(expected.name).width(), expected.width);
        // Painted alone, a glyph spans its whole width and all ten rows, in index 38 only.
        Canvas canvas = painter::make_canvas(expected.width + 2, glyph_height + 2);
        painter::paint_label(canvas, 1, 1, {{expected.name, 0}});
        const PixelRange whole{0, 0, canvas.width - 1, canvas.height - 1};
        check((painted_bounds(canvas, whole) == PixelRange{1, 1, expected.width, glyph_height}),
              "glyph %c: does not fill its %d x 10 cell", expected.name, expected.width);
        check((colours_in(canvas, whole) == Colours{0, 38}), "glyph %c: painted in other colours", expected.name);
    }
    bool threw = false;
    try {
        glyph('Q');
    } catch (const std::invalid_argument &) {
        threw = true;
    }
    check(threw, "a letter outside the font is refused");
}

void test_strokes() {
    for (const Glyph &g : glyph_table()) {
        const bool thin_strokes = g.name == '/' || g.name == 'M' || g.name == 'N';
        for (int row = 0; row < glyph_height; ++row) {
            // Upright and slanted strokes are two pixels wide, so only the
            // slash and the inner strokes of M and N leave one-pixel runs.
            if (!thin_strokes)
                for (RowRun run : runs_in_row(g, row, 0, g.width() - 1))
                    check(run.last > run.first, "glyph %c row %d: one-pixel run at column %d", g.name, row,
                          run.first);
            // Horizontal strokes are one pixel tall: a run of three or more
            // is never repeated in the row below. (N has no horizontal
            // stroke; its steep diagonal runs down beside the stem.)
            if (g.name != 'N' && row + 1 < glyph_height)
                for (RowRun run : runs_in_row(g, row, 0, g.width() - 1)) {
                    bool repeated = run.last - run.first >= 2;
                    for (int column = run.first; column <= run.last; ++column)
                        repeated = repeated && g.ink(column, row + 1);
                    check(!repeated, "glyph %c rows %d-%d: a stroke two pixels tall at columns %d-%d", g.name, row,
                          row + 1, run.first, run.last);
                }
        }
    }

    // The inner strokes of M and N, between the two-pixel stems, are one pixel wide.
    for (char name : {'M', 'N'}) {
        const Glyph &g = glyph(name);
        for (int row = 0; row < glyph_height; ++row) {
            check(g.ink(0, row) && g.ink(1, row) && g.ink(g.width() - 2, row) && g.ink(g.width() - 1, row),
                  "glyph %c row %d: a stem is broken", name, row);
            for (RowRun run : runs_in_row(g, row, 2, g.width() - 3))
                check(run.first == run.last, "glyph %c row %d: inner stroke %d pixels wide", name, row,
                      run.last - run.first + 1);
        }
    }

    // The slash: one pixel in each row, climbing without a gap from the
    // bottom-left corner to the top-right corner.
    const Glyph &slash = glyph('/');
    int previous = -1;
    for (int row = 0; row < glyph_height; ++row) {
        const std::vector<RowRun> runs = runs_in_row(slash, row, 0, slash.width() - 1);
        check(runs.size() == 1 && runs[0].first == runs[0].last, "slash row %d: not a single pixel", row);
        if (runs.empty())
            continue;
        const int column = runs[0].first;
        check(row == 0 ? column == 3 : previous - column == 0 || previous - column == 1,
              "slash row %d: column %d after %d", row, column, previous);
        previous = column;
    }
    check(previous == 0, "slash ends in column %d", previous);
}
} // namespace

void test_glyphs() {
    test_sizes();
    test_strokes();
}
