// taviron.AP_B: the heading and course panel's pictures, 192 x 90.
#include "panel_features.h"

namespace artwork {

namespace {
// Columns count from the picture's left edge, both ends included, and not from the button's: H
// starts at 6, four columns into the button at x 2.
constexpr LetterSpan hdg[] = {{'H', 6, 12}, {'D', 15, 21}, {'G', 24, 31}};
constexpr LetterSpan lvl[] = {{'L', 162, 167}, {'V', 169, 177}, {'L', 179, 184}};
constexpr LetterSpan yd[] = {{'Y', 162, 169}, {'/', 170, 173}, {'D', 175, 181}};
constexpr LetterSpan at[] = {{'A', 160, 168}, {'/', 170, 173}, {'T', 175, 182}};
constexpr LetterSpan crs[] = {{'C', 7, 14}, {'R', 16, 23}, {'S', 25, 31}};

// HDG alone carries its edge colour one row further down, to (2,16).
constexpr Button buttons[] = {
    {"HDG", 2, 3, 200, 37, true, hdg},
    {"LVL", 156, 3, 300, 37, false, lvl},
    {"Y/D", 156, 37, 400, 37, false, yd},
    {"A/T", 156, 71, 500, 37, false, at},
};
constexpr ReadoutBox boxes[] = {{55, 0, 54}, {55, 50, 54}};
constexpr Place bars[] = {{63, 28}, {63, 78}};
constexpr Place minus_marks[] = {{53, 33}, {53, 83}};
constexpr Place plus_marks[] = {{103, 30}, {103, 80}};
constexpr Place arrows[] = {{40, 55}};
// Each starts two rows into its box, where the inset is 1: row 2 of the box at x 55 spans 56 to
// 107 and holds the readout's 56 to 105.
constexpr Rect readouts[] = {{56, 2, 50, 19}, {56, 52, 50, 19}};
// Rows are stored bottom-up, so the first stored row is the last one displayed.
constexpr StoredRun bottom_row[] = {{63, 99, 6}};   // the course bar's frame, y 89
constexpr StoredRun top_row[] = {{58, 105, 6}};     // the heading box's first row, y 0
} // namespace

// The sizes depend on each other: 192 x 90 = 17280 bytes of rows, with 40 of header and 1024 of
// colours, make 18344.
extern const PanelFeatures heading_features = {
    .module = "taviron.AP_B",
    .background = {.width = 192, .height = 90, .row_bytes = 192, .size_image = 17280,
                   .pels_per_metre = 2865, .body_size = 18344},
    .buttons = buttons,
    .boxes = boxes,
    .ribbed_bars = bars,
    .minus_marks = minus_marks,
    .plus_marks = plus_marks,
    .arrows = arrows,
    .connector_lines = {},
    .ground_label = "CRS",
    .ground_letters = crs,
    .ground_letters_y = 56,
    .readouts = readouts,
    .first_stored_row = bottom_row,
    .last_stored_row = top_row,
    .unused_colours = {},
};

} // namespace artwork
