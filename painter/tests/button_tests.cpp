// The button: its outline pixel by pixel, the three edge styles, and where
// the label goes.
#include "button.h"
#include "check.h"
#include "painter_tests.h"
#include "scene_checks.h"

namespace {
// The footprint sits at (1, 1) so that pixels beyond the shadow can be seen.
Canvas painted_button(Label label, ButtonEdge edge) {
    // Footprint and shadow together span 33 x 17, so at (1, 1) they leave one free column and row
    // before them and two after.
    Canvas canvas = make_canvas(36, 20);
    paint_button(canvas, 1, 1, label, edge);
    return canvas;
}

void test_outline() {
    const Canvas canvas = painted_button({}, plain_edge);
    // u and v count from the footprint's top-left corner, so u = 32 and v = 16 address the shadow
    // column and row just outside the 32 x 16 footprint, and (-1, -1) is canvas pixel (0, 0).
    const struct {
        int u, v;
        int index;
        const char *what;
    } pixels[] = {
        {0, 0, 0, "top-left corner"},      {31, 0, 0, "top-right corner"},   {0, 15, 0, "bottom-left corner"},
        {1, 0, 37, "top edge, first"},     {28, 0, 37, "top edge, last"},     {1, 1, 37, "edge inside the corner"},
        {0, 1, 37, "left edge, first"},    {0, 12, 37, "left edge, last"},    {29, 0, 32, "top edge end"},
        {30, 0, 32, "top edge end"},       {31, 1, 32, "top edge end"},       {0, 13, 32, "left edge end"},
        {0, 14, 32, "left edge end"},      {1, 15, 32, "left edge end"},      {2, 1, 39, "highlight"},
        {1, 2, 39, "highlight"},           {31, 15, 9, "shadow corner"},      {32, 3, 9, "shadow column, top"},
        {32, 15, 9, "shadow column"},      {32, 16, 0, "beyond both shadows"}, {3, 16, 9, "shadow row, first"},
        {31, 16, 9, "shadow row, last"},   {32, 2, 0, "above the shadow"},    {2, 16, 0, "left of the shadow"},
        {32, 0, 0, "right of the edge"},   {2, 2, 16, "face"},                {31, 2, 16, "face, right column"},
        {30, 14, 16, "face"},              {2, 15, 16, "face, bottom row"},   {1, 14, 16, "face beside the edge end"},
        {1, 3, 16, "face beside the edge"}, {-1, -1, 0, "ground before the footprint"},
    };
    for (const auto &pixel : pixels) {
        const int seen = canvas.at(1 + pixel.u, 1 + pixel.v);
        check(seen == pixel.index, "button (%d,%d), %s: index %d, expected %d", pixel.u, pixel.v, pixel.what, seen,
              pixel.index);
    }
}

void test_edges() {
    const struct {
        const char *name;
        ButtonEdge edge;
        int at_0_13; // the one pixel in which HDG differs
        // Pixel counts over the whole canvas. The long left edge turns one end pixel into index
        // 37, so 41 and 6 become 42 and 5; the bright edge moves all 41 to index 38.
        int edge_37, edge_38, ends;
    } styles[] = {
        {"plain", plain_edge, 32, 41, 0, 6},
        {"long left (HDG)", long_left_edge, 37, 42, 0, 5},
        {"bright (MCH, BC)", bright_edge, 32, 0, 41, 6},
    };
    for (const auto &style : styles) {
        // The label is left empty because letters share index 38 with the bright edge and would
        // upset its count.
        const Canvas canvas = painted_button({}, style.edge);
        check(canvas.at(1, 14) == style.at_0_13, "%s edge: (0,13) is %d", style.name, canvas.at(1, 14));
        // Each style has 47 edge pixels. With 2 highlight, 1 shadow corner, 459 face and 3 ground
        // corners they fill the footprint's 32 x 16 = 512 pixels.
        check(count_pixels(canvas, 37) == style.edge_37 && count_pixels(canvas, 38) == style.edge_38 &&
                  count_pixels(canvas, 32) == style.ends,
              "%s edge: %d of index 37, %d of 38, %d ends", style.name, count_pixels(canvas, 37),
              count_pixels(canvas, 38), count_pixels(canvas, 32));
        // What the edges leave: 2 highlight pixels, 1 + 42 shadow pixels, 459 of face.
        check(count_pixels(canvas, 39) == 2 && count_pixels(canvas, 9) == 43 && count_pixels(canvas, 16) == 459,
              "%s edge: %d highlight, %d shadow, %d face", style.name, count_pixels(canvas, 39),
              count_pixels(canvas, 9), count_pixels(canvas, 16));
        // A box gives both columns first, then both rows: columns 1 to 33, rows 1 to 17.
        check((painted_bounds(canvas, {0, 35, 0, 19}) == Box{1, 33, 1, 17}), "%s edge: button is not 33 x 17",
              style.name);
    }
}

void test_label() {
    // The letters' offsets count from the footprint's left edge; their top row is row 3.
    const Canvas canvas = painted_button({{'H', 4}, {'/', 20}}, bright_edge);
    // The search starts at column 3 and row 3 to keep clear of the bright edge, which is index 38
    // too. The label's top row 3 lands on canvas row 4, and ten glyph rows end at 13.
    check((bounds_of_index(canvas, {3, 31, 3, 15}, 38) == Box{5, 24, 4, 13}), "button label: letters misplaced");
    check_letters("button", canvas, {{'H', 5, 11, 4}, {'/', 21, 24, 4}});
}
} // namespace

void test_button() {
    test_outline();
    test_edges();
    test_label();
}
