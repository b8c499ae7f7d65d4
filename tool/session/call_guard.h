// The tool's watch over the bench's calls into module code: every call is
// noted and timed (module_guard.h), and the first that does not return ends
// the run with its report, whichever command made it. A fault that no call's
// guard caught (in a thread the module started, or in the tool's own code
// after the module damaged its memory) ends the run the same way.
#pragma once

namespace gaugebench {

// Once per process, before the first module is loaded.
void guard_module_calls();

} // namespace gaugebench
