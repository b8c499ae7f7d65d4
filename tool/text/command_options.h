// A command's line as the command declares it: its options, each a switch or
// one that takes a value, and its plain arguments. Every command reads its
// line here, so that each kind of mistake has one wording:
//   unknown option "--x"
//   --scale takes a whole number from 1 to 16          (the value missing)
//   --scale takes a whole number from 1 to 16, not "0" (a value refused)
//   too many arguments: "x"
// and too few plain arguments in the command's own words. The caller gives
// the reason to usage_error(), which adds the command and where its usage is.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "command_line.h"

namespace gaugebench {

struct CommandOption {
    const char *name; // "--scale", "-o"
    // What its value is, as "NAME takes VALUE" says it; empty for a switch.
    std::string value;
    // Keeps the value ("" for a switch); false if it is not such a value.
    std::function<bool(const std::string &value)> take;
};

struct CommandSyntax {
    std::vector<CommandOption> options;
    size_t fewest = 0; // plain arguments
    size_t most = std::numeric_limits<size_t>::max();
    std::string too_few; // what a line with fewer lacks: "no module file given"
};

// The take() of the common options: one that keeps its value, one that adds
// each value given, a switch that sets its flag.
std::function<bool(const std::string &)> keep_value(std::string &into);
std::function<bool(const std::string &)> add_value(std::vector<std::string> &into);
std::function<bool(const std::string &)> set_flag(bool &flag);

// An argument that names an option: "-o", "--json"; not "-" nor a number
// such as "-5", which are plain arguments.
bool is_option_word(const std::string &arg);

// Reads the line: each option's value goes to its take(), the plain
// arguments into `plain` in their order. False with why at the first mistake.
bool read_command_line(const CommandSyntax &syntax, const Arguments &args, std::vector<std::string> &plain,
                       std::string &why);

// Takes the options named in `options` out of the line wherever they stand,
// each with its value, and leaves the rest in its order: the tool's own
// options, which may come before or after the command. False with why.
bool take_options(const std::vector<CommandOption> &options, Arguments &args, std::string &why);

// For a command whose count of plain arguments hangs on its options: false
// with why unless there are from `fewest` to `most`.
bool plain_count_fits(const std::vector<std::string> &plain, size_t fewest, size_t most, const std::string &too_few,
                      std::string &why);

} // namespace gaugebench
