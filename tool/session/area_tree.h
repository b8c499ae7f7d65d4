// The mouse-area list as a tree: each record's depth and its box in gauge
// pixels, worked out from the boxes relative to their enclosing parents.
#pragma once

#include <stddef.h>

#include <vector>

#include "gauge_bench.h"

namespace gaugebench {

struct PlacedArea {
    size_t index;              // place in the list
    const MouseArea *record;
    int depth;                 // 0 for the root area, 1 for its groups, ...
    bool has_box;              // parents and children with a width and height
    bool whole_gauge;          // the root area's all-zero box: the whole gauge
    int left, top, right, bottom; // absolute box, bounds inclusive
};

// Every record of the host's mouse-area list, end records included.
std::vector<PlacedArea> place_areas(const bench::GaugeHost &host);

// "parent", "child", "end of parent", "end of list".
const char *area_kind_name(uint32_t kind);

} // namespace gaugebench
