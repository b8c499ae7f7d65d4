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

} // namespace gaugebench
