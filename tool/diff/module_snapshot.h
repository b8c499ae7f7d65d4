// What `diff` compares of one build of a module, taken while it is loaded
// and installed, so that two builds can be compared one after the other in
// one process: every record field by the element's (or area's) name and the
// field's, addresses relative to the module's image so that load addresses
// do not count; the events and help ids; each bitmap's size, palette and
// pixels; what the callbacks answer for the given values and for check's
// samples; the picture for the given values, and where its areas lie.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "area_outlines.h"
#include "gauge_bench.h"
#include "picture.h"
#include "variable_values.h"

namespace gaugebench {

struct SnapshotBitmap {
    int width = 0, height = 0, bits_per_pixel = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> pixels;   // rows from the top: colour indices or 0x00RRGGBB
};

struct ModuleSnapshot {
    // "element 2 (child 2 of the root): position" -> "[1, 42]", in the order taken.
    std::vector<std::pair<std::string, std::string>> fields;
    std::map<int, SnapshotBitmap> bitmaps;
    Picture picture;  // for the given values
    // The boxes of the parents and children, in the list's order; a root
    // area that stands for the whole gauge is left out.
    std::vector<OutlinedArea> areas;
};

// The host must be loaded and installed. False with why if the picture
// cannot be made.
bool take_snapshot(bench::GaugeHost &host, const VariableValues &values, ModuleSnapshot &out,
                   std::string &why);

} // namespace gaugebench
