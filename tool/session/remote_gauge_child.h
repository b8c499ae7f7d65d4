// The child's side of view's remote gauges (remote_gauge.h, whose classes
// are the window's side): the module loaded once from its private copy,
// each gauge the window asks for opened and its facts written into its frame
// channel, then the frames of every gauge the window asks for, until it
// asks for the end.
#pragma once

#include <string>

namespace gaugebench {

// Runs in the child of one build of a module; the command's exit code:
// exit_ok after the end was asked for, exit_check_failed when the module
// cannot be loaded (the reason in the door), exit_usage when the door
// cannot be opened. `path` is the module file as the user named it, which
// reports name; `copy` the private copy that the window's process made of
// it, loaded.
int run_remote_module_child(const std::string &door_name, const std::string &path, const std::string &copy);

} // namespace gaugebench
