// The protocol between the tool and the child copy of it that runs module
// code.
//
// The tool starts the child as
//   gaugebench.exe --module-child RECORD COMMAND ARGS...
// where RECORD is the handle (in hex) of a page that both share, followed by
// "/" and a mark that makes each child's command line its own: one
// ChildRecord, zeroed and given its time limit and report file by the tool
// before the child starts. The child inherits that page, the report file and
// its standard streams, and no other handle of the tool; it runs in a job
// object of the tool's that ends it, and anything it starts, when the tool
// ends (the job closes with the tool's last handle to it, also when the tool
// is killed).
//
// The child's verdict is the record, and nothing else: what it printed and
// the code its process ended with cannot stand in for it, since a module can
// print anything and end the process with any code. The child writes:
//   - state child_running once it has read the record;
//   - around every call into module code, in_call, call_started, file and
//     call, so that a child that ends in the middle of a call is reported with
//     that call;
//   - for a call that faulted or did not return within the time limit, the
//     report line in report, then state child_reported, and ends itself;
//   - at the end of the command, its exit code, then state child_finished.
// A record left in child_running when the process has ended means that the
// process ended in the middle of the command: the module's code ended it
// (ExitProcess, TerminateProcess, a wrecked stack), and the tool reports the
// call in progress with the process's exit code; or it was killed from
// outside the tool (outside_kill.h), which the tool says instead.
//
// The child's own watchdog ends a call that overruns the time limit. Should
// it be unable to (a module that stops every other thread of its process,
// say), the tool ends the child itself once the call in progress has run for
// the time limit and child_grace_ms more.
//
// The child's standard output and error are the two write ends of a pipe
// that the tool made for it; the child drains the pipe's read end in a thread
// of its own into the record (printed, printed_kept, printed_total) from
// before any module loads, so that what module code prints is the module's
// and never reaches the tool's streams. The tool's own standard output and
// error reach the child as tool_out and tool_err, which the child writes its
// output through. The tool reads what is left in the record and the pipe
// once the child has ended, also when it ended in the middle of a call.
//
// check writes one report per module into the report file, each as a line
// "CODE OUT_BYTES ERR_BYTES" followed by those bytes of standard output and
// error; then it sets report_length to the file's length. The tool reads only that many bytes, so a report is taken
// whole or not at all; a child that ends before the last module has its
// verdicts for the modules done and the tool starts a new child for the rest.
#pragma once

#include <windows.h>

#include <string>

#include "printed_text.h"

namespace gaugebench {

// The hidden sub-command.
inline constexpr char child_sub_command[] = "--module-child";

// How long the tool lets a call overrun the time limit before it ends the
// child itself.
inline constexpr DWORD child_grace_ms = 2000;

enum ChildState : LONG {
    child_starting = 0, // the tool has started it; it has not read the record yet
    child_running = 1,
    child_reported = 2, // report holds the line that ends the command
    child_finished = 3, // exit_code holds the command's exit code
};

struct ChildRecord {
    // Set by the tool before the child starts.
    DWORD time_limit_ms;          // how long one call into module code may take
    DWORD report_file;            // the report file's handle in the child; 0 for none
    DWORD tool_out;               // the tool's standard output, a handle in the child; 0 for none
    DWORD tool_err;               // the tool's standard error, a handle in the child; 0 for none
    DWORD module_output;          // the read end of the pipe behind the child's standard streams
    // Written by the child.
    volatile LONG state;          // a ChildState
    volatile LONG in_call;        // 1 while a call into module code runs
    volatile DWORD call_started;  // GetTickCount() as that call began
    volatile LONG exit_code;      // with child_finished
    volatile LONG report_length;  // check: the bytes of the report file they fill
    volatile DWORD unix_process_id; // under the launcher's witness, the child's Unix process; else 0
    char file[1024];              // the module file of the call, UTF-8
    char call[512];               // the call, as the reports name it
    char given[64];               // a callback's value, as its reports end: ", given 5"; else empty
    char report[2048];            // with child_reported: the line, the file named first
    // What module code printed since the child last took it, as drained.
    volatile LONG printed_kept;   // bytes of printed in use
    volatile LONGLONG printed_total; // bytes printed in all
    char printed[printed_kept_limit];
};

// True in the child copy.
bool is_child();

// True when module code runs in this process: in the child, or in the tool
// itself when told so (--in-process, for debugging).
void set_module_code_runs_here(bool on);
bool module_code_runs_here();

// The child's side. attach_child_record takes RECORD from the command line
// and maps the page; false if it names none. child_record() is null in any
// process that is not a child.
bool attach_child_record(const std::string &record_handle);
ChildRecord *child_record();

// What a command made of one module: its exit code, its report for
// standard output and its messages for standard error. check's child writes
// one for each module into the report file (check_child.h).
struct ModuleReport {
    int code = 0;    // 0, 1 or 2
    std::string out; // the report, or the failure line / object
    std::string err;
};

// check's report of one module, written whole into the report file.
void write_child_report(const ModuleReport &report);

// The command's end: its exit code into the record, then child_finished.
void finish_child(int exit_code);

// "FILE: CALL did not return within N s[, given V] [call-overran]", the one wording of a
// call that ran past the time limit, whether the child's watchdog or the tool met
// it, `given` being a callback's value (or empty); written into a buffer of the
// caller's, as the watchdog takes no heap.
void write_not_returned_line(char *line, size_t size, const char *file, const char *call,
                             const char *given, DWORD limit_ms);

} // namespace gaugebench
