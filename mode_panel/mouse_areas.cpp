// The mouse-area list: seven button areas from AP to BC, then the adjust groups
// under the two ALT-group, the speed and the Mach readouts.
#include "mode_table.h"
#include "record_builders.h"

using namespace records;
using namespace mode_table;

constinit MouseArea panel_mouse_areas[] = {
    parent(box_of(root_area), root_help_id),
    button_area(ap), button_press(ap), end_of_parent(),
    button_area(alt), button_press(alt), end_of_parent(),
    button_area(nav), button_press(nav), end_of_parent(),
    button_area(apr), button_press(apr), end_of_parent(),
    button_area(spd), button_press(spd), end_of_parent(),
    button_area(mch), button_press(mch), end_of_parent(),
    button_area(bc), button_press(bc), end_of_parent(),
    adjust_area(alt_left_adjust), decrease(alt_left_adjust), increase(alt_left_adjust), end_of_parent(),
    adjust_area(alt_right_adjust), decrease(alt_right_adjust), increase(alt_right_adjust), end_of_parent(),
    adjust_area(speed_adjust), decrease(speed_adjust), increase(speed_adjust), end_of_parent(),
    adjust_area(mach_adjust), decrease(mach_adjust), increase(mach_adjust), end_of_parent(),
    end_of_parent(), // closes the root area
    end_of_list(),
};
static_assert(sizeof(panel_mouse_areas) / sizeof(MouseArea) == 40);
