// Running a module's code in a second copy of this program, so that code that
// crashes or corrupts memory ends that copy and not the tool. The copy is
// started with a hidden sub-command in front of the command's own arguments;
// it guards every call into the module (module_guard.h) and reports a fault
// itself; a child that ends without one is reported by the tool
// (child_protocol.h).
#pragma once

#include <windows.h>

#include <string>

#include "child_protocol.h"
#include "command_line.h"

namespace gaugebench {

struct ChildOutcome {
    DWORD exit_code = 0;
    bool timed_out = false;  // ended by the tool after the overall limit
    std::string out, err;    // what it wrote, when captured
    std::string last_call;   // the call in progress when it ended; empty if none
};

// Runs this program as "--module-child ARGS..." and waits for it, at most
// limit_ms (0 = no limit). With capture, its standard output and error are
// collected; otherwise it writes to the tool's own. False with why if it
// could not be started.
bool run_child(const Arguments &args, bool capture, DWORD limit_ms, ChildOutcome &outcome,
               std::string &why);

// The report line for a child that ended without one, naming the module
// file; empty when it ended by itself.
std::string unreported_end(const std::string &file, const ChildOutcome &outcome, DWORD limit_ms);

// The exit code the tool gives for a child's outcome.
int exit_code_of(const ChildOutcome &outcome);

} // namespace gaugebench
