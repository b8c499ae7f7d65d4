// The mouse-area list: seven button areas from AP to BC, then the adjust groups
// under the two ALT-group, the speed and the Mach readouts.
#include "record_builders.h"

using namespace records;

constinit MouseArea panel_mouse_areas[] = {
    parent({0, 0, 319, 76}, 0xA11B),                           // root area
    parent({1, 0, 38, 21}, 0xA121),                            // AP
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x1002C),
    end_of_parent(),
    parent({48, 0, 38, 21}, 0xA11C),                           // ALT
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x10107),
    end_of_parent(),
    parent({94, 0, 38, 21}, 0xA11E),                           // NAV
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x100C1),
    end_of_parent(),
    parent({141, 0, 38, 21}, 0xA11F),                          // APR
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x100BC),
    end_of_parent(),
    parent({187, 9, 38, 21}, 0xA1DF),                          // SPD, nine rows lower
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x10163),
    end_of_parent(),
    parent({234, 0, 38, 21}, 0xA138),                          // MCH
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x1017E),
    end_of_parent(),
    parent({281, 0, 38, 21}, 0xA120),                          // BC
    child({0, 0, 38, 21}, button_cursor, button_flags, 0x100C0),
    end_of_parent(),
    parent({3, 67, 57, 11}, 0xA430),                           // left ALT-group adjust group
    child({0, 0, 24, 11}, decrease_cursor, adjust_flags, 0x10165),
    child({33, 0, 24, 11}, increase_cursor, adjust_flags, 0x10164),
    end_of_parent(),
    parent({75, 67, 57, 11}, 0xA441),                          // right ALT-group adjust group
    child({0, 0, 24, 11}, decrease_cursor, adjust_flags, 0x10167),
    child({33, 0, 24, 11}, increase_cursor, adjust_flags, 0x10166),
    end_of_parent(),
    parent({164, 67, 57, 11}, 0xA1E0),                         // speed adjust group
    child({0, 0, 24, 11}, decrease_cursor, adjust_flags, 0x10169),
    child({33, 0, 24, 11}, increase_cursor, adjust_flags, 0x10168),
    end_of_parent(),
    parent({239, 67, 57, 11}, 0xA138),                         // Mach adjust group, MCH's help id
    child({0, 0, 24, 11}, decrease_cursor, adjust_flags, 0x1017D),
    child({33, 0, 24, 11}, increase_cursor, adjust_flags, 0x1017C),
    end_of_parent(),
    end_of_parent(),                                           // closes the root area
    end_of_list(),
};
static_assert(sizeof(panel_mouse_areas) / sizeof(MouseArea) == 40);
