// The heading and course panel of taviron.AP_B, each fact once: the module's
// records (elements.cpp, mouse_areas.cpp, the width in panel_identity.h) and the painter's
// pictures (painter/heading_scene.cpp) are made from these rows. Events and
// variables are the host's ids; the stand-in simulation's table
// (taviron.AP_B.sim) gives each event a rule, and a test holds it to them.
#pragma once

#include "panel_table.h"

namespace heading_table {

using namespace panel;

inline constexpr Size background = {192, 90}; // the gauge's own size

// The mode buttons, in the order of their lamps in the element tree and of
// their areas in the mouse-area list.
inline constexpr ModeButton hdg = {{2, 3}, 200, lamp_image_flags, 0x6A, {0, 1, 37, 20}, 0xA404, 0x10106};
inline constexpr ModeButton lvl = {{156, 3}, 300, lamp_image_flags, 0x68, {154, 1, 37, 20}, 0xA42C, 0x100BF};
inline constexpr ModeButton yd = {{156, 37}, 400, lamp_image_flags, 0x72, {154, 33, 37, 20}, 0xA42D, 0x10101};
inline constexpr ModeButton at = {{156, 71}, 500, lamp_image_flags_low_bit_clear, 0x7B, {154, 69, 37, 20}, 0xA443, 0x10144};

// The readouts: where the text goes, what it shows, and the box painted under it.
inline constexpr Readout heading = {{56, 2}, {50, 19}, 3, 0x6B, readout_special_flags_bit_1, {55, 0}, 54};
inline constexpr Readout course = {{56, 52}, {50, 19}, 3, 0x2D, readout_special_flags_none, {55, 50}, 54};

// The root area covers nothing of its own and has no help id.
inline constexpr Area root_area = {0, 0, 0, 0};
inline constexpr uint32_t root_help_id = 0;

// The adjust groups under the heading and the course readouts: one degree a click.
inline constexpr AdjustGroup heading_adjust = {{53, 0, 56, 38}, 0xA42F, {0, 28, 22, 11}, 0x10158, {34, 28, 22, 11}, 0x10157};
inline constexpr AdjustGroup course_adjust = {{53, 50, 56, 38}, 0xA42E, {0, 28, 22, 11}, 0x1007E, {34, 28, 22, 11}, 0x1007F};

} // namespace heading_table
