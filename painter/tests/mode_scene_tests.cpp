// The mode, altitude and speed panel's art against its picture tables.
#include <algorithm>
#include <utility>
#include <vector>

#include "check.h"
#include "painter_tests.h"
#include "scene_checks.h"

namespace {
// The sets are compared for equality, so index 0, the ground, has to be listed wherever it shows
// inside a feature's box.
const Colours button = {0, 9, 16, 32, 37, 38, 39};
// Index 37 is absent because the light edge of these buttons is index 38, which their letters use
// too.
const Colours bright_button = {0, 9, 16, 32, 38, 39};
const Colours line = {0, 38};
const Colours box = {0, 6};
// Without 0, so a single ground pixel inside a ribbed bar's box fails the check.
const Colours bar = {6, 10, 11, 16, 17, 18, 19, 21, 22, 28, 29};
// The minus mark fills its whole box of 7 by 2 pixels; the plus mark leaves some ground in its box
// and so lists 0 as well.
const Colours minus = {38};
const Colours plus = {0, 38};

// Boxes are given as first x, last x, first y, last y, all inclusive: the AP button at {5, 37, 3,
// 19} is 33 pixels wide and 17 high. A connector's box also encloses ground that its line goes
// around, and paint of index 38 there would pass unnoticed here; test_connectors covers those rows
// pixel by pixel.
void test_features(const Canvas &art) {
    check_features("mode", art,
                   {
                       {"AP button", {5, 37, 3, 19}, button},
                       {"ALT button", {51, 83, 3, 19}, button},
                       {"NAV button", {97, 129, 3, 19}, button},
                       {"APR button", {144, 176, 3, 19}, button},
                       {"SPD button", {190, 222, 3, 19}, button},
                       {"MCH button", {237, 269, 3, 19}, bright_button},
                       {"BC button", {284, 316, 3, 19}, bright_button},
                       {"ALT connector line", {31, 103, 22, 37}, line},
                       {"SPD connector line", {191, 207, 22, 38}, line},
                       {"MCH connector line", {253, 267, 22, 38}, line},
                       {"left ALT box", {0, 64, 40, 62}, box},
                       {"right ALT box", {71, 135, 40, 62}, box},
                       {"SPD box", {167, 216, 40, 62}, box},
                       {"MCH box", {242, 291, 40, 62}, box},
                       {"left ALT ribbed bar", {13, 49, 67, 78}, bar},
                       {"right ALT ribbed bar", {85, 121, 67, 78}, bar},
                       {"SPD ribbed bar", {174, 210, 67, 78}, bar},
                       {"MCH ribbed bar", {249, 285, 67, 78}, bar},
                       {"left ALT minus mark", {3, 9, 72, 73}, minus},
                       {"right ALT minus mark", {75, 81, 72, 73}, minus},
                       {"SPD minus mark", {164, 170, 72, 73}, minus},
                       {"MCH minus mark", {239, 245, 72, 73}, minus},
                       {"left ALT plus mark", {53, 60, 69, 76}, plus},
                       {"right ALT plus mark", {125, 132, 69, 76}, plus},
                       {"SPD plus mark", {214, 221, 69, 76}, plus},
                       {"MCH plus mark", {289, 296, 69, 76}, plus},
                   });
}

void test_letters(const Canvas &art) {
    // Columns are inclusive and have to match the glyph's own width: the first A, at 13-21, is 9
    // wide.
    check_letters("mode", art,
                  {
                      {'A', 13, 21, 6},   {'P', 23, 29, 6},   {'A', 55, 63, 6},   {'L', 65, 70, 6},
                      {'T', 72, 79, 6},   {'N', 100, 106, 6}, {'A', 108, 116, 6}, {'V', 117, 125, 6},
                      {'A', 147, 155, 6}, {'P', 157, 163, 6}, {'R', 166, 173, 6}, {'S', 194, 200, 6},
                      {'P', 203, 209, 6}, {'D', 212, 218, 6}, {'M', 240, 248, 6}, {'C', 251, 258, 6},
                      {'H', 260, 266, 6}, {'B', 293, 299, 6}, {'C', 302, 309, 6},
                  });
    // Each box runs from the first letter's first column to the last letter's last one. For AP
    // that is 13 from the A at 13-21 and 29 from the P at 23-29.
    check_button_labels("mode", art,
                        {
                            {"AP", 5, 3, {13, 29, 6, 15}},
                            {"ALT", 51, 3, {55, 79, 6, 15}},
                            {"NAV", 97, 3, {100, 125, 6, 15}},
                            {"APR", 144, 3, {147, 173, 6, 15}},
                            {"SPD", 190, 3, {194, 218, 6, 15}},
                            {"MCH", 237, 3, {240, 266, 6, 15}},
                            {"BC", 284, 3, {293, 309, 6, 15}},
                        });
}

void test_light_edges(const Canvas &art) {
    // The 41 light-edge pixels: index 38 in MCH and BC, 37 in the others.
    const struct {
        const char *name;
        // The button's left column, and the index its light edge must have.
        int x, index;
    } buttons[] = {{"AP", 5, 37},   {"ALT", 51, 37},  {"NAV", 97, 37}, {"APR", 144, 37},
                   {"SPD", 190, 37}, {"MCH", 237, 38}, {"BC", 284, 38}};
    for (const auto &b : buttons) {
        // The 41 pixels are 28 along the top row, 12 down the left column in rows 4-15, and one at
        // (x + 1, 4) in the inner angle.
        const Colours edge = colours_in(art, {b.x + 1, b.x + 28, 3, 3});
        const Colours left = colours_in(art, {b.x, b.x, 4, 15});
        // Equality with a set of one index proves that every pixel of both runs has it. Row 16 of
        // the left column must already be 32, which fixes where the light edge ends.
        check((edge == Colours{static_cast<std::uint8_t>(b.index)} && left == edge &&
                  art.at(b.x + 1, 4) == b.index && art.at(b.x, 16) == 32),
              "mode %s: light edge not all index %d", b.name, b.index);
    }
}

void test_connectors(const Canvas &art) {
    // Rows 20-39 hold nothing but the three connector lines, row by row.
    using Spans = std::vector<std::pair<int, int>>;
    const struct {
        // Both rows are inclusive, and the spans hold for each row between them.
        int first_row, last_row;
        Spans spans; // ALT, SPD, MCH from left to right
    } rows[] = {
        {20, 21, {}},
        {22, 26, {{67, 68}, {206, 207}, {253, 254}}},
        {27, 27, {{67, 68}, {205, 207}, {253, 255}}},
        {28, 28, {{67, 68}, {204, 206}, {254, 256}}},
        {29, 29, {{35, 99}, {194, 206}, {254, 264}}},
        {30, 30, {{33, 101}, {192, 204}, {256, 266}}},
        {31, 31, {{32, 34}, {100, 102}, {192, 194}, {264, 266}}},
        {32, 32, {{32, 33}, {101, 102}, {191, 193}, {265, 267}}},
        {33, 37, {{31, 32}, {102, 103}, {191, 192}, {266, 267}}},
        {38, 38, {{191, 192}, {266, 267}}},
        {39, 39, {}},
    };
    // The bands follow one another without a gap from row 20 to row 39, so a row left out of the
    // table would go untested.
    for (const auto &band : rows)
        for (int y = band.first_row; y <= band.last_row; ++y) {
            int wrong = 0;
            for (int x = 0; x < art.width; ++x) {
                // With no spans this is false for every x, so rows 20, 21 and 39 must be ground
                // across the whole width. From row 31 to row 37 the ALT line has two legs and
                // takes two spans, which makes four in a row.
                const bool on_line = std::any_of(band.spans.begin(), band.spans.end(),
                                                 [x](auto span) { return x >= span.first && x <= span.second; });
                // Counts both a gap in a line and paint beside it, as each pixel has exactly one
                // allowed index.
                wrong += art.at(x, y) != (on_line ? 38 : 0);
            }
            check(wrong == 0, "mode connector row %d: %d pixels wrong", y, wrong);
        }
}

} // namespace

void test_mode_scene() {
    // Painted once and only read afterwards, so the checks below can run in any order.
    const PanelArt art = mode_panel_art();
    test_features(art.background);
    test_letters(art.background);
    test_light_edges(art.background);
    test_connectors(art.background);
    // These are the text rectangles, which lie inside the boxes: the first covers x 1-62 and y
    // 42-60 within the left ALT box at x 0-64 and y 40-62.
    check_readouts_on_boxes("mode", art.background,
                            {{1, 62, 42, 60}, {72, 133, 42, 60}, {170, 215, 42, 60}, {243, 288, 42, 60}});
    check_lit_pictures("mode", art, {200, 300, 400, 500, 600, 700, 800});
    // Index 242 is in none of the feature sets above; it comes in with the lit pictures.
    check_colours_used("mode", art, {0, 6, 9, 10, 11, 16, 17, 18, 19, 21, 22, 28, 29, 32, 37, 38, 39, 242});
    // The body size is 1064 bytes plus the stored rows: 1064 + 79 * 320 = 26344 for the background
    // and 1064 + 16 * 32 = 1576 for a lit picture.
    check_picture_files("mode", art, {319, 79, 26344, 2897}, {32, 16, 1576, 2833});

    // Stored bottom-up: the four bars' bottom frame rows first, the empty
    // top row last; every row's fill byte is zero.
    const std::vector<std::uint8_t> background = picture_files(art).front().bytes;
    // Stored row 0 is panel row 78, the last row of the ribbed bars, so the spans repeat the bars'
    // columns.
    check_stored_row("mode", background, 0, {{13, 49}, {85, 121}, {174, 210}, {249, 285}});
    check_stored_row("mode", background, 78, {});
    int filled = 0;
    // Pixel data starts at 14 + 1064 = 1078. A row of 319 pixels is stored in 320 bytes, so byte
    // 319 is the fill; for the last row that is offset 1078 + 78 * 320 + 319 = 26357, the last
    // byte of the file.
    for (int stored = 0; stored < 79; ++stored)
        filled += background.at(1078 + stored * 320 + 319) != 0;
    check(filled == 0, "mode background: %d rows with a non-zero fill byte", filled);
}
