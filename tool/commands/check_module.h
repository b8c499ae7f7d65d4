// check's judgement of one module in the process it is called in, for the
// commands that judge modules as check does (check itself, the catalogue).
#pragma once

#include <string>
#include <vector>

#include "child_protocol.h"
#include "rules.h"

namespace gaugebench {

// The module's report as check prints it (text, or its JSON object) and its
// exit code. `findings`, if given, gets what the rules found in a module
// that loaded and ran: its warnings, and an error met in a call that
// returned. A call that does not return ends the run, as in check.
ModuleReport check_module_here(const std::string &path, bool json, bool strict,
                               std::vector<bench::Finding> *findings = nullptr);

} // namespace gaugebench
