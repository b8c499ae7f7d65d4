// Paths that the program makes itself (a table next to the program, a
// picture saved in the current folder), shown as the user's own system
// writes them: relative to the folder the program started in where they lie
// under it.
// Under the ./gaugebench launcher on Linux, which names the caller's folder
// in GAUGEBENCH_CALLER_FOLDER, they are Linux paths ("dist/simulations/x.sim",
// "/tmp/x.png" for wine's "Z:\tmp\x.png"); on Windows, Windows paths.
#pragma once

#include <string>

namespace gaugebench {

// `path`, a full path as the system gives it (UTF-8), in the user's form.
std::string shown_path(const std::string &path);

} // namespace gaugebench
