// The mode, altitude and speed panel of taviron.AP_A, each fact once: the
// module's records (elements.cpp, mouse_areas.cpp, the width in
// panel_identity.h) and the painter's pictures (painter/mode_scene.cpp) are
// made from these rows. Events and variables are the host's ids; the stand-in
// simulation's table (taviron.AP_A.sim) gives each event a rule, and a test
// holds it to them.
#pragma once

#include "panel_table.h"

namespace mode_table {

using namespace panel;

inline constexpr Size background = {319, 79}; // the gauge's own size

// The mode buttons, in the order of their lamps in the element tree and of
// their areas in the mouse-area list. The lamps stand on row 3; SPD's area
// sits nine rows lower than the others.
inline constexpr ModeButton ap = {{5, 3}, 200, lamp_image_flags, 0x67, {1, 0, 38, 21}, 0xA121, 0x1002C};
inline constexpr ModeButton alt = {{51, 3}, 300, lamp_image_flags, 0x6C, {48, 0, 38, 21}, 0xA11C, 0x10107};
inline constexpr ModeButton nav = {{97, 3}, 400, lamp_image_flags, 0x69, {94, 0, 38, 21}, 0xA11E, 0x100C1};
inline constexpr ModeButton apr = {{144, 3}, 500, lamp_image_flags, 0x70, {141, 0, 38, 21}, 0xA11F, 0x100BC};
inline constexpr ModeButton spd = {{190, 3}, 600, lamp_image_flags, 0x73, {187, 9, 38, 21}, 0xA1DF, 0x10163};
inline constexpr ModeButton mch = {{237, 3}, 700, lamp_image_flags, 0x75, {234, 0, 38, 21}, 0xA138, 0x1017E};
inline constexpr ModeButton bc = {{284, 3}, 800, lamp_image_flags, 0x71, {281, 0, 38, 21}, 0xA120, 0x100C0};

// The readouts: where the text goes, what it shows, and the box painted under
// it. The first two are joined to ALT.
inline constexpr Readout alt_left = {{1, 42}, {62, 19}, 5, 0x6D, readout_special_flags_bit_0, {0, 40}, 65};
inline constexpr Readout alt_right = {{72, 42}, {62, 19}, 5, 0x78, readout_special_flags_none, {71, 40}, 65};
inline constexpr Readout speed = {{170, 42}, {46, 19}, 3, 0x74, readout_special_flags_none, {167, 40}, 50};
inline constexpr Readout mach = {{243, 42}, {46, 19}, 3, 0x76, readout_special_flags_none, {242, 40}, 50};

// The root area covers the panel but its lowest rows.
inline constexpr Area root_area = {0, 0, 319, 76};
inline constexpr uint32_t root_help_id = 0xA11B;

// The adjust groups under the four readouts; the Mach group shares MCH's help id.
inline constexpr AdjustGroup alt_left_adjust = {{3, 67, 57, 11}, 0xA430, {0, 0, 24, 11}, 0x10165, {33, 0, 24, 11}, 0x10164};
inline constexpr AdjustGroup alt_right_adjust = {{75, 67, 57, 11}, 0xA441, {0, 0, 24, 11}, 0x10167, {33, 0, 24, 11}, 0x10166};
inline constexpr AdjustGroup speed_adjust = {{164, 67, 57, 11}, 0xA1E0, {0, 0, 24, 11}, 0x10169, {33, 0, 24, 11}, 0x10168};
inline constexpr AdjustGroup mach_adjust = {{239, 67, 57, 11}, mch.help_id, {0, 0, 24, 11}, 0x1017D, {33, 0, 24, 11}, 0x1017C};

} // namespace mode_table
