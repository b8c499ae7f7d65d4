// Running a module's code without letting it take the tool down.
//
// The tool runs each module in a child process of its own (see
// child_process.h), and inside that process every call into the module's code
// is made while a ModuleCall names it. If the code faults, or does not return
// within the time limit, the guard prints one line on standard error that names
// the module file, the record that led to the code and what happened, e.g.
//   dist/x.gau: element 3 (a lamp): its callback at 0x10001234 faulted: access violation reading 0x00000000
//   dist/x.gau: GaugeHeader.install at 0x10001000 did not return within 5 s
// and ends the process with exit code 1. No crash dialog is shown.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

// How long one call into a module may take.
constexpr int module_call_time_limit_ms = 5000;

// Installs the fault handler and the watchdog once per process; `file` is the
// module file named in every report from now on.
void guard_module_calls(const std::string &file);

// While it lives, a fault or an overlong call is reported as being in `what`,
// a record and the code it led to ("element 3 (a lamp): its callback at 0x...").
class ModuleCall {
public:
    explicit ModuleCall(std::string what);
    ~ModuleCall();
    ModuleCall(const ModuleCall &) = delete;
    ModuleCall &operator=(const ModuleCall &) = delete;
};

// "0x10001234" for a code address, as the reports write it.
std::string code_address(const void *code);

// Reports "FILE: what" as a fault is reported and ends the process with 1.
[[noreturn]] void report_and_end(const std::string &what);

// Ends the process with a report unless `code` lies in an executable section
// of `module`: "FILE: what lies outside the module's code".
void require_module_code(HMODULE module, const void *code, const std::string &what);

// A window that has no console to show a report in turns this on: every
// report then also appears in a message box, which the user closes before the
// process ends. Off by default.
void show_reports_in_message_box(bool on);

} // namespace gaugebench
