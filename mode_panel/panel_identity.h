// What the mode, altitude and speed gauge tells the host about itself.
#pragma once

#include <stdint.h>

inline constexpr char panel_gauge_name[] = "taviron AP_A by Ostel";
inline constexpr uint32_t panel_gauge_width = 319; // the background's width
