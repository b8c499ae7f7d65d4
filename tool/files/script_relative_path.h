// A file as a script names it: relative to the script's folder, so that the
// script and the files beside or above it can move together.
#pragma once

#include <string>

namespace gaugebench {

// `path` (as the user gave it) named from the folder of `script`: "x.sim",
// "../tables/x.sim"; in full where the two lie on different drives.
std::string path_from_script(const std::string &path, const std::string &script);

} // namespace gaugebench
