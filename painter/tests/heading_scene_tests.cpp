// The heading and course panel's art against its picture tables.
#include "check.h"
#include "painter_tests.h"
#include "scene_checks.h"

namespace {
const Colours button = {0, 9, 16, 32, 37, 38, 39};
// Index 0 is the ground that shows beside the box's cut-back corners.
const Colours box = {0, 6};
// There is no 0 here, because frame and ribs cover the bar's whole rectangle.
const Colours bar = {6, 10, 11, 16, 17, 18, 19, 21, 22, 28, 29};
const Colours minus = {38};
const Colours plus = {0, 38};

void test_features(const Canvas &art) {
    // Boxes give both columns, then both rows, ends included. HDG's {2, 34, 3, 19} is 33 x 17: the
    // 32 x 16 footprint plus its shadow column and row.
    check_features("heading", art,
                   {
                       {"HDG button", {2, 34, 3, 19}, button},
                       {"LVL button", {156, 188, 3, 19}, button},
                       {"Y/D button", {156, 188, 37, 53}, button},
                       {"A/T button", {156, 188, 71, 87}, button},
                       {"heading box", {55, 108, 0, 22}, box},
                       {"heading minus mark", {53, 59, 33, 34}, minus},
                       {"heading ribbed bar", {63, 99, 28, 39}, bar},
                       {"heading plus mark", {103, 110, 30, 37}, plus},
                       {"course box", {55, 108, 50, 72}, box},
                       {"course minus mark", {53, 59, 83, 84}, minus},
                       {"course ribbed bar", {63, 99, 78, 89}, bar},
                       {"course plus mark", {103, 110, 80, 87}, plus},
                       {"label CRS", {7, 31, 56, 65}, {0, 38}},
                       {"arrow", {40, 45, 55, 66}, {0, 168}},
                   });
}

void test_letters(const Canvas &art) {
    // Each letter gives its first column, last column and top row. H at 6 to 12 is 7 wide, and
    // lies 4 columns and 3 rows into the button at (2, 3).
    check_letters("heading", art,
                  {
                      {'H', 6, 12, 6},    {'D', 15, 21, 6},    {'G', 24, 31, 6},
                      {'L', 162, 167, 6}, {'V', 169, 177, 6},  {'L', 179, 184, 6},
                      {'Y', 162, 169, 40}, {'/', 170, 173, 40}, {'D', 175, 181, 40},
                      {'A', 160, 168, 74}, {'/', 170, 173, 74}, {'T', 175, 182, 74},
                      {'C', 7, 14, 56},   {'R', 16, 23, 56},   {'S', 25, 31, 56},
                  });
    // Each label's box encloses its letters listed above: HDG runs from H's column 6 to G's column
    // 31, and its ten rows from 6 to 15.
    check_button_labels("heading", art,
                        {
                            {"HDG", 2, 3, {6, 31, 6, 15}},
                            {"LVL", 156, 3, {162, 184, 6, 15}},
                            {"Y/D", 156, 37, {162, 181, 40, 49}},
                            {"A/T", 156, 71, {160, 182, 74, 83}},
                        });
    // Only HDG's left edge runs on over (0,13).
    const struct {
        const char *name;
        int x, y, index;
    } edge_ends[] = {{"HDG", 2, 3, 37}, {"LVL", 156, 3, 32}, {"Y/D", 156, 37, 32}, {"A/T", 156, 71, 32}};
    for (const auto &end : edge_ends)
        check(art.at(end.x, end.y + 13) == end.index, "heading %s: (0,13) is %d, expected %d", end.name,
              art.at(end.x, end.y + 13), end.index);
}

} // namespace

void test_heading_scene() {
    const PanelArt art = heading_panel_art();
    test_features(art.background);
    test_letters(art.background);
    check_readouts_on_boxes("heading", art.background, {{56, 105, 2, 20}, {56, 105, 52, 70}});
    check_lit_pictures("heading", art, {200, 300, 400, 500});
    check_colours_used("heading", art,
                       {0, 6, 9, 10, 11, 16, 17, 18, 19, 21, 22, 28, 29, 32, 37, 38, 39, 168, 242});
    // The third figures are packed bitmap sizes: 40 + 1024 + 192 x 90 = 18344 and 40 + 1024 + 32 x
    // 16 = 1576. Both widths are multiples of four, so rows need no fill bytes.
    check_picture_files("heading", art, {192, 90, 18344, 2865}, {32, 16, 1576, 2833});

    // Stored bottom-up: the course bar's bottom frame row first, the heading
    // box's short top row last.
    const std::vector<std::uint8_t> background = picture_files(art).front().bytes;
    // Stored row 0 is canvas row 89, which only the course bar reaches. Stored row 89 is canvas
    // row 0, where the heading box is cut back three pixels at each end: 55 + 3 = 58 and 108 - 3 =
    // 105.
    check_stored_row("heading", background, 0, {{63, 99}});
    check_stored_row("heading", background, 89, {{58, 105}});
}
