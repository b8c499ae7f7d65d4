#include "module_file_check.h"

#include "gauge_bench.h"
#include "user_files.h"

namespace gaugebench {

bool check_module_path(const std::string &path, std::string &why) {
    if (check_module_file(path, why))
        return true;
    // A file that opened but holds no module, or one that did not open.
    const std::string no_module = ": not a Windows module (no MZ and PE header)";
    const bool opened = why.size() >= no_module.size() &&
                        why.compare(why.size() - no_module.size(), no_module.size(), no_module) == 0;
    why += bench::rule_tag(opened ? "not-a-module" : "file-unreadable");
    return false;
}

} // namespace gaugebench
