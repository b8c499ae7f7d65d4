// The state a process shares with everything in it: its current folder, its
// environment and its error mode. The host and every gauge it holds rely on
// them as the host set them up; a module that changes one changes it for all
// of them (the host's relative paths then lead elsewhere, a crash shows a
// dialog or none). The tool keeps the state before the first module loads
// and holds each call into module code to it.
#pragma once

#include <string>

namespace gaugebench {

// Keeps the state as it is now; the first call only.
void keep_process_state();

// What differs from the state kept, in words that follow "changed": "the
// process's current folder from C:\a to C:\windows", "the process's
// environment: GAUGE_MODE set to \"1\"", "the process's error mode from
// 0x8003 to 0x0000"; empty when nothing does (or nothing was kept).
std::string process_state_change();

} // namespace gaugebench
