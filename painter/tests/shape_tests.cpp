// The readout box, the ribbed bar, the minus and plus marks and the arrow,
// each painted alone one pixel in from the canvas edge.
#include <cstdint>

#include "arrow.h"
#include "check.h"
#include "marks.h"
#include "painter_tests.h"
#include "readout_box.h"
#include "ribbed_bar.h"
#include "scene_checks.h"

namespace {
void test_readout_box() {
    // How far each of the 23 rows stops short of the full width at each end.
    const int inset[23] = {3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 3};
    for (int width : {54, 65, 50}) {
        Canvas canvas = make_canvas(width + 2, 25);
        paint_readout_box(canvas, 1, 1, width);
        for (int row = -1; row <= 23; ++row) {
            const Box line{0, width + 1, row + 1, row + 1};
            const Box expected = row < 0 || row > 22
                                     ? Box{-1, -1, -1, -1}
                                     : Box{1 + inset[row], width - inset[row], row + 1, row + 1};
            const Box seen = painted_bounds(canvas, line);
            check(seen == expected, "box %d wide, row %d: spans %d-%d", width, row, seen.x_first - 1,
                  seen.x_last - 1);
        }
        // With the bounds right, the pixel count shows every span is solid.
        int full_area = 0;
        for (int row = 0; row < 23; ++row)
            full_area += width - 2 * inset[row];
        check((count_pixels(canvas, 6) == full_area && colours_in(canvas, {0, width + 1, 0, 24}) == Colours{0, 6}),
              "box %d wide: spans are not solid index 6", width);
    }
}

void test_ribbed_bar() {
    const struct {
        int first, last;
        std::uint8_t upper, lower;
    } ribs[] = {
        {2, 2, 28, 29},   {4, 5, 21, 22},   {7, 8, 18, 19},   {10, 12, 17, 18}, {14, 17, 16, 17},
        {19, 22, 11, 16}, {24, 26, 10, 11}, {28, 29, 10, 11}, {31, 32, 10, 11}, {34, 34, 10, 11},
    };
    Canvas canvas = make_canvas(39, 14);
    paint_ribbed_bar(canvas, 1, 1);
    // Frame and gaps are index 6; the canvas round the bar stays ground.
    int wrong = 0, first_column = 0, first_row = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 39; ++x) {
            const int column = x - 1, row = y - 1;
            int expected = column < 0 || column > 36 || row < 0 || row > 11 ? 0 : 6;
            for (const auto &rib : ribs)
                if (column >= rib.first && column <= rib.last && row >= 2 && row <= 9)
                    expected = row <= 3 ? rib.upper : rib.lower;
            if (canvas.at(x, y) != expected && wrong++ == 0) {
                first_column = column;
                first_row = row;
            }
        }
    check(wrong == 0, "ribbed bar: %d pixels wrong, the first at (%d,%d)", wrong, first_column, first_row);
}

void test_marks() {
    Canvas minus = make_canvas(9, 4);
    paint_minus_mark(minus, 1, 1);
    check((painted_bounds(minus, {0, 8, 0, 3}) == Box{1, 7, 1, 2} && count_pixels(minus, 38) == 14),
          "minus mark: not a solid 7 x 2 block of index 38");

    Canvas plus = make_canvas(10, 10);
    paint_plus_mark(plus, 1, 1);
    int wrong = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const int column = x - 1, row = y - 1;
            const bool in_mark = column >= 0 && column <= 7 && row >= 0 && row <= 7;
            const bool stroke = in_mark && (column == 3 || column == 4 || row == 3 || row == 4);
            wrong += plus.at(x, y) != (stroke ? 38 : 0);
        }
    check(wrong == 0 && count_pixels(plus, 38) == 28, "plus mark: %d pixels wrong, %d of index 38", wrong,
          count_pixels(plus, 38));
}

void test_arrow() {
    Canvas canvas = make_canvas(8, 14);
    paint_arrow(canvas, 1, 1);
    const struct {
        int column, first_row, last_row;
    } columns[] = {{0, 0, 11}, {1, 1, 10}, {2, 2, 9}, {3, 3, 8}, {4, 4, 7}, {5, 5, 6}};
    for (const auto &expected : columns) {
        const Box seen = bounds_of_index(canvas, {1 + expected.column, 1 + expected.column, 0, 13}, 168);
        check(seen.y_first == 1 + expected.first_row && seen.y_last == 1 + expected.last_row,
              "arrow column %d: rows %d-%d", expected.column, seen.y_first - 1, seen.y_last - 1);
    }
    check(count_pixels(canvas, 168) == 42 && count_pixels(canvas, 0) == 8 * 14 - 42,
          "arrow: %d pixels of index 168, and other colours", count_pixels(canvas, 168));
}
} // namespace

void test_shapes() {
    test_readout_box();
    test_ribbed_bar();
    test_marks();
    test_arrow();
}
