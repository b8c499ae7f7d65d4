// The one form of a usage error, for the tool and every command:
//   gaugebench COMMAND: REASON
//   see "gaugebench COMMAND --help"
// on standard error; the caller returns exit_usage (2), which usage_error
// gives back for it.
#pragma once

#include <string>

namespace gaugebench {

// command: the command's name, or empty for the tool's own line.
int usage_error(const std::string &command, const std::string &why);

} // namespace gaugebench
