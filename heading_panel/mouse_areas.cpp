// The mouse-area list: four button areas, then the heading and course adjust groups.
#include "heading_table.h"
#include "record_builders.h"

using namespace records;
using namespace heading_table;

constinit MouseArea panel_mouse_areas[] = {
    parent(box_of(root_area), root_help_id),
    button_area(hdg), button_press(hdg), end_of_parent(),
    button_area(lvl), button_press(lvl), end_of_parent(),
    button_area(yd), button_press(yd), end_of_parent(),
    button_area(at), button_press(at), end_of_parent(),
    adjust_area(heading_adjust), decrease(heading_adjust), increase(heading_adjust), end_of_parent(),
    adjust_area(course_adjust), decrease(course_adjust), increase(course_adjust), end_of_parent(),
    end_of_parent(), // closes the root area
    end_of_list(),
};
static_assert(sizeof(panel_mouse_areas) / sizeof(MouseArea) == 23);
