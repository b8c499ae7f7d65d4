// A gauge of a panel file that the bench cannot show (not installed, a gauge
// its module lacks, a module that does not open) where its line gives
// its place and size: an outline labelled with its name at that place, so
// that the panel's layout can still be judged.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

namespace gaugebench {

struct StandIn {
    RECT box;              // where the gauge would lie, right and bottom exclusive
    std::string name;      // as the line writes it
    std::string why_not;   // "not installed", "no such gauge", ...
};

// The colour of outline and label, 0x00RRGGBB.
constexpr uint32_t stand_in_colour = 0x00FFC800;

// Draws the outline on the box's edge pixels and the label (the name, the
// reason below it) inside, clipped to the box, without anti-aliasing.
void draw_stand_in(HDC dc, const StandIn &stand_in);

} // namespace gaugebench
