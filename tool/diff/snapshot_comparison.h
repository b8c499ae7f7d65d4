// What differs between two snapshots, one line each: a field that changed
// ("KEY: OLD -> NEW"), one that only one build has, a bitmap's size, palette
// or pixels, and the picture's pixels.
#pragma once

#include <string>
#include <vector>

#include "module_snapshot.h"

namespace gaugebench {

std::vector<std::string> compare_snapshots(const ModuleSnapshot &old_build, const ModuleSnapshot &new_build);

} // namespace gaugebench
