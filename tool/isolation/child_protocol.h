// What the tool and the child copy of it that runs a module's code agree on:
// the hidden sub-command that makes a copy the child, the exit codes a child
// ends with by itself, and the page they share, in which the child's guard
// keeps the call into the module in progress.
#pragma once

#include <windows.h>

namespace gaugebench {

// The hidden sub-command: "gaugebench.exe --module-child COMMAND ARGS...".
inline constexpr char child_sub_command[] = "--module-child";

// What a child adds to its exit code when it ends by itself, so that any
// other end (a crash, which wine may even give exit code 0) is known to have
// come without a report.
inline constexpr unsigned child_exit_base = 0x100;

// True in the child copy.
void set_child(bool on);
bool is_child();
// The process exit code for a tool exit code: with child_exit_base in the child.
unsigned process_exit_code(int code);

// True when module code runs in this process: in the child, or in the tool
// itself when told so (--in-process, for debugging).
void set_module_code_runs_here(bool on);
bool module_code_runs_here();

// The page the tool shares with its child: the guard keeps in it the call
// into the module in progress, so that a child that dies without a report can
// still be reported with the record that led to the code.
struct CallNote {
    volatile LONG in_call;  // 1 while a call into the module runs
    char what[508];         // that call, as the reports name it
};
// The child's view of the note; null when there is no parent.
CallNote *call_note();

// The environment variable that hands the child the note's mapping handle.
inline constexpr char call_note_variable[] = "GAUGEBENCH_CALL_NOTE";

} // namespace gaugebench
