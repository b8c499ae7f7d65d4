// The mouse-area list: four button areas, then the heading and course adjust groups.
#include "record_builders.h"

using namespace records;

constinit MouseArea panel_mouse_areas[] = {
    parent({0, 0, 0, 0}, 0),                                   // root area
    parent({0, 1, 37, 20}, 0xA404),                            // HDG
    child({0, 0, 37, 20}, button_cursor, button_flags, 0x10106),
    end_of_parent(),
    parent({154, 1, 37, 20}, 0xA42C),                          // LVL
    child({0, 0, 37, 20}, button_cursor, button_flags, 0x100BF),
    end_of_parent(),
    parent({154, 33, 37, 20}, 0xA42D),                         // Y/D
    child({0, 0, 37, 20}, button_cursor, button_flags, 0x10101),
    end_of_parent(),
    parent({154, 69, 37, 20}, 0xA443),                         // A/T
    child({0, 0, 37, 20}, button_cursor, button_flags, 0x10144),
    end_of_parent(),
    parent({53, 0, 56, 38}, 0xA42F),                           // heading adjust group
    child({0, 28, 22, 11}, decrease_cursor, adjust_flags, 0x10158),
    child({34, 28, 22, 11}, increase_cursor, adjust_flags, 0x10157),
    end_of_parent(),
    parent({53, 50, 56, 38}, 0xA42E),                          // course adjust group
    child({0, 28, 22, 11}, decrease_cursor, adjust_flags, 0x1007E),
    child({34, 28, 22, 11}, increase_cursor, adjust_flags, 0x1007F),
    end_of_parent(),
    end_of_parent(),                                           // closes the root area
    end_of_list(),
};
static_assert(sizeof(panel_mouse_areas) / sizeof(MouseArea) == 23);
