// The mode, altitude and speed panel, painted in the order of its picture
// table; its buttons, lamps and readout boxes come from the panel's table.
#include "button.h"
#include "connector.h"
#include "marks.h"
#include "mode_table.h"
#include "panel_art.h"
#include "panel_rows.h"
#include "readout_box.h"
#include "ribbed_bar.h"

namespace painter {

namespace {
// A bracket from the ALT button that forks to both ALT boxes.
constexpr Run alt_connector[] = {
    {22, 28, 67, 68},  {29, 29, 35, 99},   {30, 30, 33, 101},
    {31, 31, 32, 34},  {31, 31, 100, 102}, {32, 32, 32, 33},
    {32, 32, 101, 102}, {33, 37, 31, 32},  {33, 37, 102, 103},
};

// From the SPD button, stepping left to the SPD box.
constexpr Run spd_connector[] = {
    {22, 26, 206, 207}, {27, 27, 205, 207}, {28, 28, 204, 206}, {29, 29, 194, 206},
    {30, 30, 192, 204}, {31, 31, 192, 194}, {32, 32, 191, 193}, {33, 38, 191, 192},
};

// From the MCH button, stepping right to the MCH box.
constexpr Run mch_connector[] = {
    {22, 26, 253, 254}, {27, 27, 253, 255}, {28, 28, 254, 256}, {29, 29, 254, 264},
    {30, 30, 256, 266}, {31, 31, 264, 266}, {32, 32, 265, 267}, {33, 38, 266, 267},
};
} // namespace

using namespace mode_table;

PanelArt mode_panel_art() {
    Canvas art = make_canvas(background.width, background.height);
    paint_button(art, ap.at.x, ap.at.y, {{'A', 8}, {'P', 18}});
    paint_button(art, alt.at.x, alt.at.y, {{'A', 4}, {'L', 14}, {'T', 21}});
    paint_button(art, nav.at.x, nav.at.y, {{'N', 3}, {'A', 11}, {'V', 20}});
    paint_button(art, apr.at.x, apr.at.y, {{'A', 3}, {'P', 13}, {'R', 22}});
    paint_button(art, spd.at.x, spd.at.y, {{'S', 4}, {'P', 13}, {'D', 22}});
    paint_button(art, mch.at.x, mch.at.y, {{'M', 3}, {'C', 14}, {'H', 23}}, bright_edge);
    paint_button(art, bc.at.x, bc.at.y, {{'B', 9}, {'C', 18}}, bright_edge);

    paint_connector(art, alt_connector);
    paint_connector(art, spd_connector);
    paint_connector(art, mch_connector);

    paint_box(art, alt_left);
    paint_box(art, alt_right);
    paint_box(art, speed);
    paint_box(art, mach);

    paint_ribbed_bar(art, 13, 67);
    paint_ribbed_bar(art, 85, 67);
    paint_ribbed_bar(art, 174, 67);
    paint_ribbed_bar(art, 249, 67);

    paint_minus_mark(art, 3, 72);
    paint_minus_mark(art, 75, 72);
    paint_minus_mark(art, 164, 72);
    paint_minus_mark(art, 239, 72);

    paint_plus_mark(art, 53, 69);
    paint_plus_mark(art, 125, 69);
    paint_plus_mark(art, 214, 69);
    paint_plus_mark(art, 289, 69);

    return {std::move(art), 2897,
            {lamp_of(ap), lamp_of(alt), lamp_of(nav), lamp_of(apr), lamp_of(spd), lamp_of(mch), lamp_of(bc)}};
}

} // namespace painter
