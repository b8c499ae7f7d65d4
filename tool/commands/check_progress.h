// How far a check of many modules is, on standard error:
//   check: 37 of 212 modules
// On a terminal the one line is rewritten in place as modules are judged,
// once the run has gone on for a second, and cleared before anything else
// is written and at the end; with --progress (standard error a file or a
// pipe, say) a line at most once a second, and one for the last module.
#pragma once

#include <windows.h>

#include <stddef.h>

#include <string>

namespace gaugebench {

class CheckProgress {
public:
    // `asked`: --progress was given; `command` starts the line.
    CheckProgress(size_t modules, bool asked, const char *command = "check");
    // Before the tool writes a module's report: the terminal's line cleared.
    void before_output();
    // A module judged: the count shown as it is due.
    void judged();
    // The terminal's line cleared.
    void end();

private:
    void show(const std::string &line);

    const char *command_;
    size_t modules_, done_ = 0;
    bool terminal_, lines_;
    DWORD started_, shown_at_ = 0;
    size_t shown_width_ = 0;
};

} // namespace gaugebench
