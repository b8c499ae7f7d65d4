// The parts of a path the tool names things by: "dir/taviron.AP_B.gau" has
// the file name "taviron.AP_B.gau" and the stem "taviron.AP_B". Either slash
// separates folders.
#pragma once

#include <string>

namespace gaugebench {

inline std::string file_name(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

inline std::string file_stem(const std::string &path) {
    const std::string name = file_name(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace gaugebench
