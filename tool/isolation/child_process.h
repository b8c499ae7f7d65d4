// Running module code in a second copy of this program, so that code that
// crashes, corrupts memory or ends its process ends that copy and not the
// tool. The tool's side of the protocol in child_protocol.h: starting the
// child in the tool's job with only the handles it needs, watching its
// record while it runs, and the verdict the record gives.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "child_protocol.h"
#include "command_line.h"
#include "printed_text.h"

namespace gaugebench {

// How a child's run ended.
enum class ChildEnd {
    finished, // the command ran to its end: exit_code is its exit code
    reported, // the child reported a call that faulted or overran: line
    overran,  // the tool ended it: a call ran past the time limit and the grace
    overall,  // the tool ended it: the command ran past its overall limit
    ended,    // the process ended in the middle of the command, without a report
    killed,   // the process was killed from outside the tool: line says so
};

struct ChildOutcome {
    ChildEnd end = ChildEnd::finished;
    int exit_code = 0;       // with finished
    DWORD process_code = 0;  // what the process ended with, for the report only
    std::string line;        // for every end but finished: the report line, file named
};

// Switches of the tool's line that every child takes too (--allow RULE,
// --config FILE): main gives them once, and every child's command line
// carries them after its own arguments.
void pass_to_children(const Arguments &switches);

class ChildRun {
public:
    ChildRun() = default;
    ~ChildRun();
    ChildRun(const ChildRun &) = delete;
    ChildRun &operator=(const ChildRun &) = delete;

    // Starts "--module-child RECORD ARGS..." in the tool's job, its own
    // output through out and err (it inherits them), its standard output
    // and error the pipe of what module code prints; with reports, a report
    // file for check. False with why if it cannot be started, or cannot be
    // held in the job.
    bool start(const Arguments &args, HANDLE out, HANDLE err, bool reports, std::string &why);

    // Waits until the child has ended, or ends it: when a call runs past the
    // time limit and the grace, or when no report has come for overall_ms
    // since the start or the last report (0: no such limit). progress is
    // called whenever more reports are there. `file` names the module in a
    // line the tool makes itself when the record names none.
    ChildOutcome wait(DWORD overall_ms, const std::string &file,
                      const std::function<void()> &progress = nullptr);

    // The reports the child has written whole, in order.
    std::vector<ModuleReport> reports() const;

    // Once the child has ended: what module code printed that the child
    // did not take itself.
    PrintedText take_printed();

private:
    // The steps of start(): the page shared with the child, the handles it
    // inherits, its process made suspended, then held in the tool's job.
    struct Inherited;
    bool make_record(bool reports, std::string &why);
    bool make_streams(HANDLE out, HANDLE err, Inherited &inherited, std::string &why);
    bool create_suspended(const wchar_t *program, std::wstring &line, const Inherited &inherited,
                          PROCESS_INFORMATION &child, std::string &why);

    HANDLE process_ = nullptr;
    HANDLE mapping_ = nullptr;
    HANDLE report_file_ = INVALID_HANDLE_VALUE;
    HANDLE output_read_ = nullptr; // the tool's copy of the read end of the child's output pipe
    ChildRecord *record_ = nullptr;
};

} // namespace gaugebench
