// The heading and course panel, painted in the order of its picture table.
#include "arrow.h"
#include "button.h"
#include "marks.h"
#include "panel_art.h"
#include "readout_box.h"
#include "ribbed_bar.h"

namespace painter {

PanelArt heading_panel_art() {
    Canvas art = make_canvas(192, 90);
    paint_button(art, 2, 3, {{'H', 4}, {'D', 13}, {'G', 22}}, long_left_edge);
    paint_button(art, 156, 3, {{'L', 6}, {'V', 13}, {'L', 23}});
    paint_button(art, 156, 37, {{'Y', 6}, {'/', 14}, {'D', 19}});
    paint_button(art, 156, 71, {{'A', 4}, {'/', 14}, {'T', 19}});

    paint_readout_box(art, 55, 0, 54); // heading
    paint_minus_mark(art, 53, 33);
    paint_ribbed_bar(art, 63, 28);
    paint_plus_mark(art, 103, 30);

    paint_readout_box(art, 55, 50, 54); // course
    paint_minus_mark(art, 53, 83);
    paint_ribbed_bar(art, 63, 78);
    paint_plus_mark(art, 103, 80);

    paint_label(art, 7, 56, {{'C', 0}, {'R', 9}, {'S', 18}});
    paint_arrow(art, 40, 55);

    return {std::move(art), 2865, {{200, 2, 3}, {300, 156, 3}, {400, 156, 37}, {500, 156, 71}}};
}

} // namespace painter
