// What differs between two snapshots, one line each: a field that changed
// ("KEY: OLD -> NEW"), one that only one build has, a bitmap's size, palette
// or pixels, and the picture's pixels.
#pragma once

#include <string>
#include <vector>

#include "module_snapshot.h"

namespace gaugebench {

std::vector<std::string> compare_snapshots(const ModuleSnapshot &old_build, const ModuleSnapshot &new_build);

// The picture of what differs: the old picture, the new one and their
// difference side by side, each pixel that differs red over the old one
// dimmed. `differing` is set to the count of differing pixels.
Picture difference_picture(const Picture &old_picture, const Picture &new_picture, size_t &differing);

} // namespace gaugebench
