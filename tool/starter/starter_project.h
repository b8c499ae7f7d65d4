// The starter gauge project that "gaugebench new" writes: the source of a
// small sound gauge, the record formats it includes, its pictures, resource
// script and exports, its simulation table and script, a build script and a
// README, every file named after the project.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

struct StarterFile {
    std::string name;  // in the project's folder
    std::string bytes;
};

// True if NAME can name the module file and its gauge: 1 to 64 letters,
// digits, '_', '-' and '.', not starting with '.' or '-'; else false with why.
bool starter_name_fits(const std::string &name, std::string &why);

// The project's files for a module NAME.gau.
std::vector<StarterFile> starter_files(const std::string &name);

} // namespace gaugebench
