#include "check_child.h"

#include <algorithm>

#include "command_line.h"

namespace gaugebench {

int report_modules_in_child(const std::vector<std::string> &modules,
                            const std::function<ModuleReport(const std::string &)> &check,
                            const std::function<bool()> &child_must_end) {
    int worst = exit_ok;
    for (const std::string &module : modules) {
        const ModuleReport report = check(module);
        worst = std::max(worst, report.code);
        write_child_report(report);
        if (child_must_end())
            break;
    }
    return worst;
}

} // namespace gaugebench
