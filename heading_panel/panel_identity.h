// What the heading and course gauge tells the host about itself.
#pragma once

#include "heading_table.h"

inline constexpr char panel_gauge_name[] = "taviron AP_B by Ostel";
inline constexpr uint32_t panel_gauge_width = heading_table::background.width;
