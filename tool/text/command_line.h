// What every command of the tool shares: its arguments and its exit codes.
// 0 success, 1 a module or a script failed a check, 2 bad usage or a file
// that cannot be read.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

using Arguments = std::vector<std::string>;

constexpr int exit_ok = 0;
constexpr int exit_check_failed = 1;
constexpr int exit_usage = 2;

// One argument as a command line carries it to a program, so that the C
// run-time's parser gives it back as it was: as it is when it holds no
// blank or quote, else in quotes, where a run of backslashes is doubled
// before a quote (which is escaped) and before the closing quote.
std::string quoted_argument(const std::string &arg);

// "PROGRAM ARG..." with each quoted so.
std::string command_line_of(const std::string &program, const Arguments &args);

} // namespace gaugebench
