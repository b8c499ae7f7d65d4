// The tool's watch over the bench's calls into module code: every call is
// noted and timed (module_guard.h), and the first that does not return ends
// the run with its report, whichever command made it. A fault that no call's
// guard caught (in a thread the module started, or in the tool's own code
// after the module damaged its memory) ends the run the same way.
// A call that changes the process's current folder, environment or error
// mode (process_state.h) ends the run the same way, naming what changed.
#pragma once

#include <string>

namespace gaugebench {

// Once per process, before the first module is loaded.
void guard_module_calls();

// Words put before the name of every call in the reports ("second life: "),
// until set to "" again.
void name_calls_of_life(const std::string &words);

} // namespace gaugebench
