// "gaugebench fuzz-session MODULE ...": the fuzz command's child, one run
// of sessions. "--explore SEED STEPS MS" draws and plays sessions until the
// limits or a finding (session_explorer.h), with "--resume SESSIONS,PLAYED,
// GENERATOR" from where the child before it left off, the module having
// stayed loaded there (it says so in a line "stayed loaded: ..." and the
// same three); "--serve CHANNEL FILES SLOT"
// plays shrinking's candidates one after another, each on the module
// freshly loaded (candidate_server.h). A rule's finding is the
// line "finding: ..." on the tool's standard output (a handle apart from
// the one module code prints on); a call that does not return ends
// the child with its report, as in every command.
#include <windows.h>

#include <stdlib.h>

#include "command_options.h"
#include "candidate_server.h"
#include "commands.h"
#include "session_children.h"
#include "session_explorer.h"
#include "text_format.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"

namespace gaugebench {

int fuzz_session_command(const Arguments &args) {
    std::string table, resume, why;
    bool explore = false, serve = false, strict = false;
    std::vector<std::string> plain;
    const CommandSyntax syntax{{{"--explore", "", set_flag(explore)},
                                {"--resume", "SESSIONS,PLAYED,GENERATOR", keep_value(resume)},
                                {"--serve", "", set_flag(serve)},
                                {"--simulation", "a table file", keep_value(table)},
                                {"--strict", "", set_flag(strict)}}};
    if (!read_command_line(syntax, args, plain, why))
        return usage_error("fuzz-session", why);
    if (explore == serve || plain.empty())
        return usage_error("fuzz-session", "it is the fuzz command's own, for its child");
    if (!plain_count_fits(plain, 4, 4, explore ? "--explore takes SEED STEPS MS" : "--serve takes CHANNEL FILES SLOT",
                          why))
        return usage_error("fuzz-session", why);
    const std::string &module = plain[0];
    Simulation simulation;
    const std::string table_path = table.empty() ? default_simulation_path(module) : table;
    if (table.empty() && !file_exists(table_path)) {
        simulation.load_empty(default_simulation_name(module));
    } else if (!simulation.load(table_path, why, table.empty() ? default_simulation_name(module) : table)) {
        write_err(why + "\n");
        return exit_usage;
    }
    HANDLE out = tool_out_handle();
    auto write_line = [out](const std::string &line) {
        DWORD written = 0;
        WriteFile(out, line.data(), DWORD(line.size()), &written, nullptr);
    };
    auto say_finding = [&](const RuleFinding &finding) {
        write_line(finding_prefix + module + ": " + (finding.error ? "error: " : "warning: ") + finding.rule + ": " +
                   finding.what + "\n");
    };
    if (serve)
        return serve_candidates(module, simulation, strict, plain[1], plain[2], atoi(plain[3].c_str()), say_finding);
    const DWORD started = GetTickCount();
    ExploreLimits limits;
    limits.seed = strtoull(plain[1].c_str(), nullptr, 10);
    limits.steps = strtoll(plain[2].c_str(), nullptr, 10);
    limits.milliseconds = DWORD(strtoul(plain[3].c_str(), nullptr, 10));
    ExploreStart start;
    if (!resume.empty() && !read_left_at(resume, start.sessions, start.played, start.generator))
        return usage_error("fuzz-session", "--resume takes SESSIONS,PLAYED,GENERATOR");
    const ExploreOutcome explored = explore_sessions(module, simulation, strict, limits, start, out);
    if (!explored.why.empty()) {
        print_err("%s: %s\n", module.c_str(), explored.why.c_str());
        return exit_check_failed;
    }
    const DWORD elapsed = GetTickCount() - started;
    if (explored.finding)
        say_finding(*explored.finding);
    write_line(played_prefix + format("%lld steps in %lu ms\n", explored.played, (unsigned long)elapsed));
    if (explored.stayed_loaded)
        write_line(stayed_prefix + left_at_text(explored.sessions, explored.played, explored.generator) + "\n");
    return exit_ok;
}

} // namespace gaugebench
