/*
 * Writes both lines of the error in one call and gives back the exit code, so that a command can
 * return the result directly.
 */
#include "usage_error.h"

#include "command_line.h"
#include "tool_output.h"

namespace gaugebench {

int usage_error(const std::string &command, const std::string &why) {
    const std::string program = command.empty() ? "gaugebench" : "gaugebench " + command;
    write_err(program + ": " + why + "\nsee \"" + program + " --help\"\n");
    return exit_usage;
}

} // namespace gaugebench
