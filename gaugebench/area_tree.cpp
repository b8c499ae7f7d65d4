// A child's box is relative to the top-left corner of its enclosing parent;
// a root area whose box is all zero stands for the whole gauge (the bench's
// hit rule).
#include "area_tree.h"

namespace gaugebench {

// Turns the host's flat mouse-area list into one PlacedArea per entry, in list order, with
// absolute corners and a nesting depth. place_areas walks the list once with a stack of corners: a
// parent pushes its own, an end marker pops it, and place adds the innermost corner to a box.
// Kinds other than parent and child keep zero corners.
PlacedArea place(size_t index, const MouseArea *area, int depth, int origin_x, int origin_y) {
    PlacedArea placed = {index, area, depth, false, false, 0, 0, 0, 0};
    if (area->kind != mouse_parent && area->kind != mouse_child)
        return placed;
    const Box &box = area->box;
    placed.left = origin_x + box.x;
    placed.top = origin_y + box.y;
    // Right and bottom are inclusive: left 53 and width 56 give right 108. A width of 0 puts right
    // one below left, so has_box tells whether the corners mean anything.
    placed.right = placed.left + box.width - 1;
    placed.bottom = placed.top + box.height - 1;
    placed.has_box = box.width > 0 && box.height > 0;
    return placed;
}

std::vector<PlacedArea> place_areas(const bench::GaugeHost &host) {
    std::vector<PlacedArea> placed;
    struct Origin { int x, y; };
    std::vector<Origin> parents; // the enclosing parents' top-left corners
    const auto &areas = host.mouse_areas();
    for (size_t i = 0; i < areas.size(); ++i) {
        const MouseArea *area = areas[i];
        const Origin origin = parents.empty() ? Origin{0, 0} : parents.back();
        const int depth = static_cast<int>(parents.size());
        if (area->kind == mouse_end_of_parent && !parents.empty()) {
            parents.pop_back();
            // The marker gets the depth of the parent it closes; an end with no open parent falls
            // through and stays at depth 0.
            placed.push_back(place(i, area, depth - 1, 0, 0));
            continue;
        }
        PlacedArea one = place(i, area, depth, origin.x, origin.y);
        if (i == 0 && area->kind == mouse_parent && area->box.x == 0 && area->box.y == 0 &&
            area->box.width == 0 && area->box.height == 0) {
            const SIZE gauge = host.gauge_size();
            one = {i, area, 0, true, true, 0, 0, int(gauge.cx) - 1, int(gauge.cy) - 1};
        }
        if (area->kind == mouse_parent)
            parents.push_back({one.left, one.top});
        placed.push_back(one);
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
