// check's side in the child: each module checked in turn, its report
// written whole into the report file (child_protocol.h) as soon as it is
// made, so that the tool has the verdicts of the modules done whatever ends
// the child later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "child_protocol.h"

namespace gaugebench {

// Checks `modules` in order with `check`, writing each report; stops after
// a module when `child_must_end()` says that no module may follow it in
// this process (one that stays loaded: the tool starts a new child for the
// rest). The worst exit code of the modules checked.
int report_modules_in_child(const std::vector<std::string> &modules,
                            const std::function<ModuleReport(const std::string &)> &check,
                            const std::function<bool()> &child_must_end);

} // namespace gaugebench
