// taviron.AP_A: the mode, altitude and speed panel's pictures, 319 x 79.
#include "panel_features.h"

namespace artwork {

namespace {
// Columns of the whole picture, both ends included; the rows follow from the button's y plus
// letter_row.
constexpr LetterSpan ap[] = {{'A', 13, 21}, {'P', 23, 29}};
constexpr LetterSpan alt[] = {{'A', 55, 63}, {'L', 65, 70}, {'T', 72, 79}};
constexpr LetterSpan nav[] = {{'N', 100, 106}, {'A', 108, 116}, {'V', 117, 125}};
constexpr LetterSpan apr[] = {{'A', 147, 155}, {'P', 157, 163}, {'R', 166, 173}};
constexpr LetterSpan spd[] = {{'S', 194, 200}, {'P', 203, 209}, {'D', 212, 218}};
constexpr LetterSpan mch[] = {{'M', 240, 248}, {'C', 251, 258}, {'H', 260, 266}};
constexpr LetterSpan bc[] = {{'B', 293, 299}, {'C', 302, 309}};

// MCH and BC have edge 38, the index their letters use, where the others have 37; lit_colour turns
// both to 19.
constexpr Button buttons[] = {
    {"AP", 5, 3, 200, 37, false, ap},
    {"ALT", 51, 3, 300, 37, false, alt},
    {"NAV", 97, 3, 400, 37, false, nav},
    {"APR", 144, 3, 500, 37, false, apr},
    {"SPD", 190, 3, 600, 37, false, spd},
    {"MCH", 237, 3, 700, 38, false, mch},
    {"BC", 284, 3, 800, 38, false, bc},
};

// Each entry gives its rows first, then its columns, all inclusive: {22, 28, 67, 68} is a stem two
// pixels wide from y 22 to 28. Runs on neighbouring rows share columns, which keeps each line
// unbroken as it steps sideways.
constexpr LineRun lines[] = {
    // ALT: stem, crossbar, the two legs
    {22, 28, 67, 68},   {29, 29, 35, 99},   {30, 30, 33, 101},
    {31, 31, 32, 34},   {31, 31, 100, 102}, {32, 32, 32, 33},   {32, 32, 101, 102},
    {33, 37, 31, 32},   {33, 37, 102, 103},
    // SPD, stepping left
    {22, 26, 206, 207}, {27, 27, 205, 207}, {28, 28, 204, 206}, {29, 29, 194, 206},
    {30, 30, 192, 204}, {31, 31, 192, 194}, {32, 32, 191, 193}, {33, 38, 191, 192},
    // MCH, stepping right
    {22, 26, 253, 254}, {27, 27, 253, 255}, {28, 28, 254, 256}, {29, 29, 254, 264},
    {30, 30, 256, 266}, {31, 31, 264, 266}, {32, 32, 265, 267}, {33, 38, 266, 267},
};

constexpr ReadoutBox boxes[] = {{0, 40, 65}, {71, 40, 65}, {167, 40, 50}, {242, 40, 50}};
// These bars end on the picture's last row, y 78, so moving one changes bottom_row too: the bar at
// x 13, 37 wide, gives the run 13 to 49.
constexpr Place bars[] = {{13, 67}, {85, 67}, {174, 67}, {249, 67}};
constexpr Place minus_marks[] = {{3, 72}, {75, 72}, {164, 72}, {239, 72}};
constexpr Place plus_marks[] = {{53, 69}, {125, 69}, {214, 69}, {289, 69}};
// The third reaches x 215, the last column its box fills on that readout's first row (167 + 50 - 1
// - 1), so it has no room to grow to the right.
constexpr Rect readouts[] = {{1, 42, 62, 19}, {72, 42, 62, 19}, {170, 42, 46, 19}, {243, 42, 46, 19}};
// y 78: the four bars' frames; y 0 is all ground.
constexpr StoredRun bottom_row[] = {{13, 49, 6}, {85, 121, 6}, {174, 210, 6}, {249, 285, 6}};
// Index 168 is the arrow's colour and this panel has no arrows; adding one means removing this
// entry.
constexpr uint8_t unused[] = {168};
} // namespace

// A row of 319 pixels is padded to 320 bytes, so size_image is 320 x 79 = 25280, and with 40 bytes
// of header and 1024 of colours the body is 26344.
extern const PanelFeatures mode_features = {
    .module = "taviron.AP_A",
    .background = {.width = 319, .height = 79, .row_bytes = 320, .size_image = 25280,
                   .pels_per_metre = 2897, .body_size = 26344},
    .buttons = buttons,
    .boxes = boxes,
    .ribbed_bars = bars,
    .minus_marks = minus_marks,
    .plus_marks = plus_marks,
    .arrows = {},
    .connector_lines = lines,
    .ground_label = nullptr,
    .ground_letters = {},
    .ground_letters_y = 0,
    .readouts = readouts,
    .first_stored_row = bottom_row,
    .last_stored_row = {},
    .unused_colours = unused,
};

} // namespace artwork
