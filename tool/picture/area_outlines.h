// Mouse areas drawn over a picture of the gauge, so that where a click lands
// can be seen: each area's box outlined on its edge pixels, a parent (a
// group) dotted, a child (an area that takes clicks) solid.
#pragma once

#include <stdint.h>

#include <optional>
#include <vector>

#include "picture.h"

namespace gaugebench {

// A mouse area's box in gauge pixels, bounds inclusive.
struct OutlinedArea {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool group = false;  // a parent: outlined dotted
    bool operator==(const OutlinedArea &) const = default;
};

// The outlines' colours, 0x00RRGGBB: an area both builds have (the same box
// and kind), one only the old build has, one only the new build has.
constexpr uint32_t area_in_both_colour = 0x0040A0FF;
constexpr uint32_t area_old_only_colour = 0x00FF40FF;
constexpr uint32_t area_new_only_colour = 0x0040FF40;

// The areas of two builds sorted by whether the other build has them too,
// each matched at most once.
struct AreasCompared {
    std::vector<OutlinedArea> in_both, old_only, new_only;
};
AreasCompared compare_areas(const std::vector<OutlinedArea> &old_areas, const std::vector<OutlinedArea> &new_areas);

// Outlines the areas on `picture`, which shows the gauge enlarged by
// `scale`: a box from gauge pixel left to right covers picture pixels
// left * scale to (right + 1) * scale - 1, and its outline is one picture
// pixel wide on that range's edge, clipped to the picture. A dotted outline
// takes the pixels whose x + y is even. Parents first, then children, so
// that a child shows whole over a parent of the same box. A pixel of the
// colour `kept`, where one is given, is left as it is.
void outline_areas(Picture &picture, int scale, const std::vector<OutlinedArea> &areas, uint32_t colour,
                   std::optional<uint32_t> kept = std::nullopt);

} // namespace gaugebench
