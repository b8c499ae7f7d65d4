// Running a module's code in a second copy of this program, so that code that
// crashes or corrupts memory ends that copy and not the tool. The copy is
// started with a hidden sub-command in front of the command's own arguments;
// it guards every call into the module (module_guard.h) and reports a fault
// itself. The copy ends with its exit code plus child_exit_base, so that any
// other end (a crash, which wine may even give exit code 0) is known to have
// come without a report, and the tool writes one for it.
#pragma once

#include <windows.h>

#include <string>

#include "commands.h"

namespace gaugebench {

// The hidden sub-command: "gaugebench.exe --module-child COMMAND ARGS...".
inline constexpr char child_sub_command[] = "--module-child";

// What a child adds to its exit code when it ends by itself.
inline constexpr unsigned child_exit_base = 0x100;

// True in the child copy.
void set_child(bool on);
bool is_child();
// The process exit code for a tool exit code: with child_exit_base in the child.
unsigned process_exit_code(int code);

// True when the tool was told to run module code in its own process
// (--in-process, for debugging) or is itself the child.
void set_in_process(bool on);
bool in_process();

// A page the tool shares with its child: the guard keeps in it the call into
// the module in progress, so that a child that dies without a report can
// still be reported with the record that led to the code.
struct CallNote {
    volatile LONG in_call;  // 1 while a call into the module runs
    char what[508];         // that call, as the reports name it
};
// The child's view of the note; null when there is no parent.
CallNote *call_note();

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
