// Hit-testing a click against the mouse-area list by the rule stated in
// gauge_bench.h, over the boxes in gauge pixels worked out at load.
#include "gauge_bench.h"

namespace bench {

namespace {

bool holds(const Box &box, int x, int y) {
    return int64_t{x} >= box.x && int64_t{x} < int64_t{box.x} + box.width && int64_t{y} >= box.y &&
           int64_t{y} < int64_t{box.y} + box.height;
}

// A parent still open while the list is read: whether it and all that
// enclose it hold the point.
struct OpenParent {
    int index;
    bool hit;
};

} // namespace

Hit GaugeHost::hit_test(int x, int y) const {
    Hit hit;
    std::vector<OpenParent> open;
    size_t hit_depth = 0; // depth of the parent in hit.group; 0 = none yet
    for (size_t i = 0; i < current_->mouse_areas.size(); ++i) {
        const MouseArea &area = *current_->mouse_areas[i];
        if (area.kind == mouse_end_of_list)
            break;
        if (area.kind == mouse_end_of_parent) {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        const bool inside = (open.empty() || open.back().hit) && holds(current_->absolute_boxes[i], x, y);
        if (area.kind == mouse_parent) {
            open.push_back({static_cast<int>(i), inside});
            if (inside && hit.area < 0 && open.size() > hit_depth) {
                hit.group = static_cast<int>(i);
                hit.help_id = area.help_id;
                hit_depth = open.size();
            }
        } else if (area.kind == mouse_child && inside && hit.area < 0 && !open.empty()) {
            hit.area = static_cast<int>(i);
            hit.event_id = area.event_id;
            hit.group = open.back().index;
            hit.help_id = current_->mouse_areas[hit.group]->help_id;
        }
    }
    return hit;
}

} // namespace bench
