// What the mode, altitude and speed gauge tells the host about itself.
#pragma once

#include "mode_table.h"

inline constexpr char panel_gauge_name[] = "taviron AP_A by Ostel";
inline constexpr uint32_t panel_gauge_width = mode_table::background.width;
