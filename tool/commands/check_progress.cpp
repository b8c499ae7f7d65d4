/*
 * Counts judged modules and writes the count to standard error, as one terminal line redrawn in
 * place or as separate lines. Each judged() call decides by elapsed time whether to write. The
 * width left on screen tells before_output() what to blank, so it must run before other output.
 */
#include "check_progress.h"

#include "elapsed_time.h"
#include "tool_output.h"

namespace gaugebench {

namespace {

// A run this short shows no line on a terminal.
constexpr DWORD quiet_ms = 1000;
// A terminal's line rewritten at most this often; --progress's lines.
constexpr DWORD terminal_step_ms = 100, line_step_ms = 1000;

bool is_terminal(HANDLE stream) { return stream && GetFileType(stream) == FILE_TYPE_CHAR; }

} // namespace

CheckProgress::CheckProgress(size_t modules, bool asked, const char *command)
    : command_(command), modules_(modules), terminal_(modules > 1 && is_terminal(tool_err_handle())), lines_(asked),
      started_(GetTickCount()) {}

void CheckProgress::before_output() {
    // Zero unless show() has drawn, so separate lines and repeated calls blank nothing.
    if (shown_width_ > 0) {
        write_err("\r" + std::string(shown_width_, ' ') + "\r");
        shown_width_ = 0;
    }
}

void CheckProgress::judged() {
    ++done_;
    const DWORD now = GetTickCount();
    const std::string line = std::string(command_) + ": " + std::to_string(done_) + " of " + std::to_string(modules_) + " modules";
    if (terminal_) {
        // Of 212 modules, the 212th draws nothing here; a zero shown_at_ lets the first line skip
        // the 100 ms wait.
        if (done_ < modules_ && ran_longer_than(started_, now, quiet_ms) &&
            (shown_at_ == 0 || ran_longer_than(shown_at_, now, terminal_step_ms))) {
            show(line);
            shown_at_ = now;
        }
    } else if (lines_ && (done_ == modules_ || shown_at_ == 0 || ran_longer_than(shown_at_, now, line_step_ms))) {
        write_err(line + "\n");
        shown_at_ = now;
    }
}

void CheckProgress::end() { before_output(); }

void CheckProgress::show(const std::string &line) {
    before_output();
    write_err("\r" + line);
    // Leaves out the carriage return, which fills no column.
    shown_width_ = line.size();
}

} // namespace gaugebench
