// What draw and view are asked to show, read from their command lines alike:
// module files or --panel (with --gauges), VAR=VALUE settings, --scale, and
// the options of each command's own that take a value.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "command_line.h"
#include "variable_values.h"

namespace gaugebench {

struct GaugeRequest {
    std::vector<std::string> modules; // as given, in order
    std::string panel;
    std::vector<std::string> gauges_dirs; // searched in turn after the panel's folder
    VariableValues values;
    int scale = 1; // the command's default until --scale gives one
};

// An option of one command: take() keeps its value (empty for a switch,
// which takes none), or says why it cannot.
struct CommandOption {
    const char *name;
    std::function<bool(const std::string &value, std::string &why)> take;
    bool is_switch = false;
};

// False with why for a bad command line: an unknown option or one without
// its value, a bad VAR=VALUE or --scale, both or neither of module files and
// --panel (`modules_word` names the files in that message: "a module",
// "modules"), --gauges (which may be given more than once) without --panel.
bool read_gauge_request(const Arguments &args, std::span<const CommandOption> own,
                        const char *modules_word, GaugeRequest &request, std::string &why);

} // namespace gaugebench
