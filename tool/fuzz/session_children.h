// Fuzz sessions run in child copies of the program, so that a fault or a
// hang in one session ends that child and not the fuzz command: the explore
// run that looks for a finding, then the children that replay the candidate
// sessions that shrinking tries (candidate_runs.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "printed_text.h"
#include "session_step.h"

namespace gaugebench {

// The child's hidden command, and the lines it writes on the tool's standard
// output, which the tool gives it as a file of its own: what module code
// prints goes elsewhere and cannot drop or add a step.
extern const char fuzz_session_word[];     // "fuzz-session"
extern const char finding_prefix[];        // "finding: " and the finding
extern const char played_prefix[];         // "played: " steps and milliseconds
extern const char stayed_prefix[];         // "stayed loaded: " and where the explore run stands

struct SessionRun {
    bool started = false;
    std::string why;            // when not started
    std::string finding;        // empty: none; else the report line or the rule's finding
    bool by_rule = false;       // the finding is a rule's, not a call that did not return
    std::vector<SessionStep> steps;// the explore run's last session, up to the finding
    long long steps_before = 0; // the explore run's steps before that session
    long long played = 0;       // steps the child reported playing, its run's earlier children's too
    bool stayed_loaded = false; // the explore child ended after a session: the module did not unload
    std::string left_at;        // then where the seed's steps stand, for the next child's --resume
    DWORD milliseconds = 0;     // the child's own time for them
    int exit_code = 0;          // the child's, when it ran to its end
    std::string errors;         // what the child wrote on standard error, if kept
    PrintedText printed;        // what module code printed
    std::string killed;         // for a child killed from outside the tool: the line that says so
};

// "SESSIONS,PLAYED,GENERATOR": what the explore child that goes on after
// another is given (--resume), and what reads it back.
std::string left_at_text(long long sessions, long long played, unsigned long long generator);
bool read_left_at(const std::string &text, long long &sessions, long long &played, unsigned long long &generator);

// Runs "fuzz-session MODULE ARGS..." in a fresh child. `show_errors`: the
// child's standard error is the tool's (for the explore run's progress line);
// else it is kept in errors.
SessionRun run_session_child(const std::string &module, const Arguments &args, bool show_errors);

} // namespace gaugebench
