// What draw and view are asked to show, read from their command lines alike:
// module files or --panel (with --gauges), VAR=VALUE settings, --scale, and
// the options of each command's own that take a value.
#pragma once

#include <string>
#include <vector>

#include "command_options.h"
#include "variable_values.h"

namespace gaugebench {

struct GaugeRequest {
    std::vector<std::string> modules; // as given, in order
    std::string panel;
    std::vector<std::string> gauges_dirs; // searched in turn after the panel's folder
    VariableValues values;
    int scale = 1; // the command's default until --scale gives one
};

// False with why for a bad command line: a mistake of its options (the
// shared ones and the command's `own`), a bad VAR=VALUE, both or neither of
// module files and --panel (`modules_word` names the files in that message:
// "a module", "modules"), --gauges (which may be given more than once)
// without --panel.
bool read_gauge_request(const Arguments &args, std::vector<CommandOption> own,
                        const char *modules_word, GaugeRequest &request, std::string &why);

} // namespace gaugebench
