/*
 * Sorts two lists of areas into those in both, those only in the old and those only in the new,
 * and draws areas as one-pixel outlines. The two jobs share only the area type. Areas are in
 * unscaled pixels; drawing multiplies them by the scale.
 */
#include "area_outlines.h"

#include <algorithm>

namespace gaugebench {

namespace {

void outline_one(Picture &picture, int scale, const OutlinedArea &area, uint32_t colour, std::optional<uint32_t> kept) {
    // Both edges are inclusive: columns 2 to 4 at scale 3 cover pixels 6 to (4 + 1) * 3 - 1 = 14.
    const int x0 = area.left * scale, x1 = (area.right + 1) * scale - 1;
    const int y0 = area.top * scale, y1 = (area.bottom + 1) * scale - 1;
    auto mark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || (area.group && (x + y) % 2))
            return;
        uint32_t &pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
        // Without a `kept` colour this is true for any pixel.
        if (pixel != kept)
            pixel = colour;
    };
    for (int x = std::max(x0, 0); x <= std::min(x1, picture.width - 1); ++x) {
        mark(x, y0);
        mark(x, y1);
    }
    for (int y = std::max(y0, 0); y <= std::min(y1, picture.height - 1); ++y) {
        mark(x0, y);
        mark(x1, y);
    }
}

} // namespace

AreasCompared compare_areas(const std::vector<OutlinedArea> &old_areas, const std::vector<OutlinedArea> &new_areas) {
    AreasCompared out;
    std::vector<bool> matched(new_areas.size(), false);
    for (const OutlinedArea &area : old_areas) {
        size_t i = 0;
        // A new area is matched at most once, so one listed twice in the old and once in the new
        // also lands in old_only.
        while (i < new_areas.size() && (matched[i] || !(new_areas[i] == area)))
            ++i;
        if (i < new_areas.size()) {
            matched[i] = true;
            out.in_both.push_back(area);
        } else {
            out.old_only.push_back(area);
        }
    }
    for (size_t i = 0; i < new_areas.size(); ++i)
        if (!matched[i])
            out.new_only.push_back(new_areas[i]);
    return out;
}

void outline_areas(Picture &picture, int scale, const std::vector<OutlinedArea> &areas, uint32_t colour,
                   std::optional<uint32_t> kept) {
    // Dotted group outlines come first, so that full ones lie over them.
    for (bool groups : {true, false})
        for (const OutlinedArea &area : areas)
            if (area.group == groups && area.left <= area.right && area.top <= area.bottom)
                outline_one(picture, scale, area, colour, kept);
}

} // namespace gaugebench
