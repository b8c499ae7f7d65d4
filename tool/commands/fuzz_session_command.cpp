// "gaugebench fuzz-session MODULE ...": the fuzz command's child, one run
// of sessions. "--explore SEED STEPS MS" draws and plays sessions until the
// limits or a finding (session_explorer.h); "--replay SCRIPT" plays one
// candidate's steps on the module freshly loaded. A rule's finding is the
// line "finding: ..." on the tool's standard output (a handle apart from
// the one module code prints on); a call that does not return ends
// the child with its report, as in every command.
#include <windows.h>

#include <stdlib.h>

#include "command_options.h"
#include "commands.h"
#include "module_session.h"
#include "script_reader.h"
#include "session_children.h"
#include "session_explorer.h"
#include "session_player.h"
#include "text_format.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"

namespace gaugebench {

int fuzz_session_command(const Arguments &args) {
    std::string replay_script, table, why;
    bool explore = false, strict = false;
    std::vector<std::string> plain;
    const CommandSyntax syntax{{{"--replay", "a script", keep_value(replay_script)},
                                {"--explore", "", set_flag(explore)},
                                {"--simulation", "a table file", keep_value(table)},
                                {"--strict", "", set_flag(strict)}}};
    if (!read_command_line(syntax, args, plain, why))
        return usage_error("fuzz-session", why);
    const bool replay = !replay_script.empty();
    if (replay == explore || plain.empty())
        return usage_error("fuzz-session", "it is the fuzz command's own, for its child");
    if (!plain_count_fits(plain, replay ? 1 : 4, replay ? 1 : 4, "--explore takes SEED STEPS MS", why))
        return usage_error("fuzz-session", why);
    const std::string &module = plain[0];
    std::vector<SessionStep> replayed;
    if (replay) {
        std::vector<std::string> errors;
        if (!read_script(replay_script, replayed, errors)) {
            for (const std::string &error : errors)
                write_err(error + "\n");
            return exit_usage;
        }
    }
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
    const DWORD started = GetTickCount();
    long long played = 0;
    std::optional<RuleFinding> finding;
    if (replay) {
        bench::GaugeHost host;
        if (!open_module(host, module, why)) {
            print_err("%s: %s\n", module.c_str(), why.c_str());
            return exit_check_failed;
        }
        start_gauge_or_end_run(host);
        SessionPlayer player(host, simulation, strict);
        for (const SessionStep &step : replayed) {
            ++played;
            if ((finding = player.play(step)))
                break;
        }
        if (!finding)
            stop_gauge_or_end_run(host);
    } else {
        ExploreLimits limits;
        limits.seed = strtoull(plain[1].c_str(), nullptr, 10);
        limits.steps = strtoll(plain[2].c_str(), nullptr, 10);
        limits.milliseconds = DWORD(strtoul(plain[3].c_str(), nullptr, 10));
        const ExploreOutcome explored = explore_sessions(module, simulation, strict, limits, out);
        if (!explored.why.empty()) {
            print_err("%s: %s\n", module.c_str(), explored.why.c_str());
            return exit_check_failed;
        }
        played = explored.played;
        finding = explored.finding;
    }
    const DWORD elapsed = GetTickCount() - started;
    if (finding)
        write_line(finding_prefix + module + ": " + (finding->error ? "error: " : "warning: ") + finding->rule +
                   ": " + finding->what + "\n");
    write_line(played_prefix + format("%lld steps in %lu ms\n", played, (unsigned long)elapsed));
    return exit_ok;
}

} // namespace gaugebench
