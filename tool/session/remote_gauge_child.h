// The child's side of a remote gauge (remote_gauge.h, whose class is the
// window's side): the module opened from its private copy, its facts
// written into the frame channel once, then a frame run for each the window
// asks for, until it asks for the end.
#pragma once

#include <string>

namespace gaugebench {

// Runs in the child of one build; the command's exit code: exit_ok after
// the end was asked for, exit_check_failed when the module cannot be shown
// (the reason in the channel), exit_usage when the channel cannot be opened.
// `path` is the module file as the user named it, which reports name;
// `copy` the private copy that the window's process made of it, loaded.
// `placed`: the gauge a panel line names ("" for the first); null for the
// one --gauge chose.
int run_remote_gauge_child(const std::string &channel_name, const std::string &path,
                           const std::string &copy, const std::string *placed = nullptr);

} // namespace gaugebench
