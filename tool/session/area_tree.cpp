// Depths come from the list's nesting; boxes from the bench, which reads them
// as its hit rule does (a root area of all zero stands for the whole gauge).
#include "area_tree.h"

namespace gaugebench {

std::vector<PlacedArea> place_areas(const bench::GaugeHost &host) {
    std::vector<PlacedArea> placed;
    int depth = 0; // parents open before this record
    const auto &areas = host.mouse_areas();
    for (size_t i = 0; i < areas.size(); ++i) {
        const MouseArea *area = areas[i];
        if (area->kind == mouse_end_of_parent && depth > 0)
            --depth;
        const Box box = host.absolute_box(i);
        const bool boxed = area->kind == mouse_parent || area->kind == mouse_child;
        const bool whole = i == 0 && boxed && area->box.width == 0 && area->box.height == 0 &&
                           area->box.x == 0 && area->box.y == 0;
        placed.push_back({i, area, depth, boxed && box.width > 0 && box.height > 0, whole, box.x,
                          box.y, box.x + box.width - 1, box.y + box.height - 1});
        if (area->kind == mouse_parent)
            ++depth;
    }
    return placed;
}

const char *area_kind_name(uint32_t kind) {
    switch (kind) {
    case mouse_parent: return "parent";
    case mouse_child: return "child";
    case mouse_end_of_parent: return "end of parent";
    case mouse_end_of_list: return "end of list";
    default: return "unknown";
    }
}

} // namespace gaugebench
