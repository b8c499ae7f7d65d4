// A gauge of a panel file that the bench cannot show (not installed, a gauge
// its module lacks, a module that does not open) where its line gives
// its place and size: an outline labelled with its name at that place, so
// that the panel's layout can still be judged.
#pragma once

#include <windows.h>

#include <string>

#include "stand_in_outline.h"

namespace gaugebench {

struct StandIn {
    RECT box;              // where the gauge would lie, right and bottom exclusive
    std::string name;      // as the line writes it
    std::string why_not;   // "not installed", "no such gauge", ...
};

// Draws the outline in the amber of every stand-in (stand_in_outline.h) on
// the box's edge pixels and the label (the name, the reason below it) inside.
void draw_stand_in(HDC dc, const StandIn &stand_in);

} // namespace gaugebench
