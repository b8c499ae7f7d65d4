// Starting a fuzz child with its output in a temporary file, and reading the
// file back once the child has ended.
#include "gauge_choice.h"
#include "session_children.h"

#include <stdio.h>
#include <stdlib.h>

#include "child_process.h"
#include "script_reader.h"
#include "session_explorer.h"
#include "temporary_files.h"
#include "tool_output.h"

namespace gaugebench {

// Runs one fuzz child to its end and makes a SessionRun of what it wrote and how it ended. The
// output goes to a file that is read only after the wait, and its finished lines are sorted by the
// prefixes below, or else tried as script steps. The way the child ended is applied last, because
// it can replace a finding the child printed. A pair of functions beside this writes and reads
// back the text of the place where a child left off.
const char fuzz_session_word[] = "fuzz-session";
const char finding_prefix[] = "finding: ";
const char played_prefix[] = "played: ";
const char stayed_prefix[] = "stayed loaded: ";

std::string left_at_text(long long sessions, long long played, unsigned long long generator) {
    char text[80];
    snprintf(text, sizeof text, "%lld,%lld,%llu", sessions, played, generator);
    return text;
}

bool read_left_at(const std::string &text, long long &sessions, long long &played, unsigned long long &generator) {
    int used = 0;
    // %n gives the number of characters read, so text after the third number is refused:
    // "3,120,77" uses 8 of 8, "3,120,77x" only 8 of 9. The arguments may have been changed even
    // when this returns false.
    return sscanf(text.c_str(), "%lld,%lld,%llu%n", &sessions, &played, &generator, &used) == 3 &&
           size_t(used) == text.size() && sessions > 0 && played >= 0;
}

namespace {

std::string read_back(HANDLE file) {
    std::string bytes;
    // Reading goes on from the handle's file position, so it is set back to the start to get the
    // whole file.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    return bytes;
}

bool starts_with(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

void read_lines(const std::string &output, SessionRun &run) {
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos)
            break;  // a line the child did not finish: it ended while writing it
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        SessionStep step;
        std::string why;
        // by_rule is true only for now: run_session_child clears it if the child's end supplies
        // the finding instead.
        if (starts_with(line, finding_prefix)) {
            run.finding = line.substr(strlen(finding_prefix));
            run.by_rule = true;
        } else if (starts_with(line, played_prefix)) {
            unsigned long ms = 0;
            sscanf(line.c_str() + strlen(played_prefix), "%lld steps in %lu ms", &run.played, &ms);
            run.milliseconds = DWORD(ms);
        } else if (starts_with(line, stayed_prefix)) {
            run.stayed_loaded = true;
            run.left_at = line.substr(strlen(stayed_prefix));
        } else if (starts_with(line, session_prefix)) {
            long long session = 0;
            // The session's number is read only to get past it; the steps before it are what is
            // kept.
            sscanf(line.c_str() + strlen(session_prefix), "%lld, after %lld steps", &session, &run.steps_before);
        } else if (read_script_line(line, step, why)) {
            run.steps.push_back(step);
        }
    }
}

} // namespace

SessionRun run_session_child(const std::string &module, const Arguments &args, bool show_errors) {
    SessionRun run;
    HANDLE out = open_temporary_file(L"gbf", false);
    // With show_errors the handle is the tool's own, so it is neither read back nor closed below,
    // and run.errors stays empty.
    HANDLE err = show_errors ? tool_err_handle() : open_temporary_file(L"gbf", false);
    if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
        run.why = "cannot make a temporary file for a fuzz session";
        return run;
    }
    Arguments child_args = {fuzz_session_word, module};
    child_args.insert(child_args.end(), args.begin(), args.end());
    for (const std::string &arg : gauge_choice_arguments())
        child_args.push_back(arg);
    ChildOutcome outcome;
    {
        ChildRun child;
        run.started = child.start(child_args, out, err, false, run.why);
        if (run.started) {
            outcome = child.wait(0, module);
            run.printed = child.take_printed();
        }
    }
    read_lines(read_back(out), run);
    if (!show_errors) {
        run.errors = read_back(err);
        CloseHandle(err);
    }
    CloseHandle(out);
    // Without a start there was no wait, so outcome holds nothing to go by; run.why has the
    // reason.
    if (!run.started)
        return run;
    if (outcome.end == ChildEnd::finished) {
        run.exit_code = outcome.exit_code;
    } else if (outcome.end == ChildEnd::killed) {
        // Kept apart from run.finding, so that a finding printed before the kill stands.
        // CandidateRuns::work turns to run.killed only when run.finding is empty.
        run.killed = outcome.line;
    } else {
        run.finding = outcome.line;
        run.by_rule = false;
    }
    return run;
}

} // namespace gaugebench
