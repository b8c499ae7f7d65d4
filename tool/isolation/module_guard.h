// What the process does about the calls into module code that the bench
// runs for it: it notes the call in progress, times it, and ends the run with
// one report line when a call does not return.
//
// The bench judges each call and hands the tool its result (gauge_bench.h);
// the tool's session layer passes the calls on here. A report line names the
// module file, the call and what happened, e.g.
//   dist/x.gau: element 1 (child 1 of the root): its callback at 0x10001234 faulted: access violation reading 0x00000000
//   dist/x.gau: GaugeHeader.install at 0x10001000 did not return within 5 s
// In the child the line goes into the shared record (child_protocol.h) and
// the child ends; in the tool's own process (--in-process) it goes to
// standard error, and the process ends with exit code 1. No crash dialog is
// shown. The watchdog that ends an overlong call runs only in the child: in
// the tool's own process a debugger may hold a call at a breakpoint.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

// The time limit of one call into module code, whole seconds (default 5); in
// a child, for the tool watching it as well.
constexpr int default_call_time_limit_s = 5;
void set_call_time_limit(int seconds);
int call_time_limit();

// Once per process, before the first call: no crash dialog; in the child,
// the watchdog.
void start_guard();

// The call into module code now running, the module file it belongs to and,
// for a callback, the value it was given as its reports end (", given 5");
// then its end.
void note_call(const std::string &file, const std::string &call, const std::string &given);
void note_call_end();
// The module file now being worked on, before any call into it.
void note_file(const std::string &file);

// "FILE: CALL" for the call in progress, or "FILE: " + `otherwise` when none
// runs (FILE the last module file noted); for a fault that no call's guard
// caught.
std::string call_in_progress(const std::string &otherwise);
// ", given 5" while a callback given 5 runs; else empty.
std::string given_in_progress();

// Reports the line and ends the process (see above). In the child the line
// goes into the shared record by a plain byte copy: the watchdog reports
// with a line in a buffer of its own and takes no heap.
[[noreturn]] void end_with_report(const std::string &line);
[[noreturn]] void end_with_report(const char *line);

// A window that has no console to show a report in turns this on: in the
// tool's own process every report then also appears in a message box, shown
// where no module code runs, which the user closes before the process ends.
void show_reports_in_message_box(bool on);
bool reports_in_message_box();

// Shows the line in a message box titled "gaugebench" and waits for the
// user to close it.
void show_report_box(const std::string &line);

} // namespace gaugebench
