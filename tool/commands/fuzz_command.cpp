// "gaugebench fuzz MODULE.gau": random sessions against the module and the
// stand-in simulation, each step followed by one frame as the host runs it
// and the rules' checks. A finding is shrunk to the fewest, plainest steps
// that still show it and written as a script that `run` replays.
//
// The sessions run in child copies of the program (fuzz_session_command.cpp):
// one explore child draws and plays the steps, writing each step before it
// plays it, so that the steps up to a fault are known when the child is gone
// (a child for each session when the module stays loaded after its unload);
// shrinking then replays its candidates in children side by side, each
// candidate on the module freshly loaded (candidate_runs.h).
#include <windows.h>

#include <stdio.h>

#include "gauge_choice.h"
#include "candidate_runs.h"
#include "child_driver.h"
#include "command_options.h"
#include "commands.h"
#include "device_names.h"
#include "module_file_check.h"
#include "json_text.h"
#include "script_writer.h"
#include "session_children.h"
#include "session_shrinking.h"
#include "text_format.h"
#include "printed_text.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"

namespace gaugebench {

const char fuzz_usage[] =
    "usage: gaugebench fuzz MODULE.gau [--seed S] [--steps N] [--seconds T]\n"
    "                       [--simulation FILE] [--strict] [--jobs N] [-o DIR] [--json]\n"
    "\n"
    "Plays random sessions against the module: clicks and holds (inside its\n"
    "areas mostly, outside too) and values set on every variable it reads (0, +-1, the\n"
    "simulation's grid, the readouts' edges, large, negative, nan, +-inf, tiny),\n"
    "each step followed by one frame as the host runs it. After each step the\n"
    "rules are checked: a call that faults, hangs or calls a forbidden entry, and\n"
    "with --strict the warnings too (a lamp index that is no number, a text longer\n"
    "than its char_count or left without its terminating zero).\n"
    "\n"
    "On a finding the session is shrunk until every step left is needed and its\n"
    "values are as plain as still show it, and written as NAME-fuzz-1.gbs in the\n"
    "current folder (or DIR, made if it is not there); its first line is the\n"
    "command that replays it. Sessions run in child copies of the program, each\n"
    "on the module freshly loaded (a kill and reinstall every 4096 steps); the\n"
    "shrinking's candidates run side by side, as many at once as there are\n"
    "processors (--jobs N), each on the module freshly loaded, and the first in\n"
    "the plan's order that still shows the finding is kept, so that a seed gives\n"
    "one script whichever ends first. It stops at the first finding.\n"
    "\n"
    "  --seed S      the generator's seed (default: from the clock; printed)\n"
    "  --steps N     stop after N steps (default: no limit)\n"
    "  --seconds T   stop after T seconds (default 10)\n"
    "  --jobs N      candidates of the shrinking played at once, 1 to 32 (default:\n"
    "                the processors it may run on); the script is the same for any N\n"
    "  --json        a summary in JSON instead of the lines\n"
    "\n"
    "exit codes: 0 no finding, 1 a finding (its script written), 2 bad usage or\n"
    "            a file that cannot be read\n";

namespace {

struct FuzzOptions {
    std::string module, simulation, out_dir;
    unsigned long long seed = 0;
    bool seed_given = false;
    long long steps = 0;  // 0: no limit
    int seconds = 10;
    int jobs = 0;  // 0: the processors there are
    bool strict = false, json = false;
};

bool parse_count(const std::string &text, long long low, long long high, long long &value) {
    char *end = nullptr;
    const long long v = strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool parse_options(const Arguments &args, FuzzOptions &o, std::string &why) {
    auto count = [](long long low, long long high, auto &into) {
        return [low, high, &into](const std::string &value) {
            long long n = 0;
            if (!parse_count(value, low, high, n))
                return false;
            into = decltype(+into)(n);
            return true;
        };
    };
    const auto seed = count(0, 0x7FFFFFFFFFFFFFFFll, o.seed);
    const CommandSyntax syntax{{{"--strict", "", set_flag(o.strict)},
                                {"--json", "", set_flag(o.json)},
                                {"--simulation", "a table file", keep_value(o.simulation)},
                                {"-o", "a folder", keep_value(o.out_dir)},
                                {"--seed", "a whole number from 0",
                                 [&](const std::string &value) { return o.seed_given = seed(value); }},
                                {"--steps", "a whole number from 1", count(1, 1000000000000ll, o.steps)},
                                {"--seconds", "a whole number of seconds from 1 to 86400",
                                 count(1, 86400, o.seconds)},
                                {"--jobs", "a whole number from 1 to 32", count(1, 32, o.jobs)}},
                               1, 1, "which module?"};
    std::vector<std::string> plain;
    if (!read_command_line(syntax, args, plain, why))
        return false;
    o.module = plain[0];
    return true;
}

Arguments shared_child_args(const FuzzOptions &o) {
    Arguments args;
    if (!o.simulation.empty())
        args.insert(args.end(), {"--simulation", o.simulation});
    if (o.strict)
        args.push_back("--strict");
    return args;
}

// The file's name without its folder and without ".gau".
std::string module_name(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".gau") == 0)
        name.resize(name.size() - 4);
    return name;
}

// A path as a command line takes it: quoted if it holds a space or a quote.
std::string argument_text(const std::string &path) {
    if (path.find_first_of(" \t\"'") == std::string::npos)
        return path;
    std::string out = "\"";
    for (char c : path)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// The explore run: one child, or, for a module that stays loaded after its
// unload, one child a session, each going on with the seed's steps where the
// last one left them, so that every session meets a fresh load and a seed
// draws the same steps either way. The run's last child, its milliseconds
// those of every child.
SessionRun explore_in_children(const FuzzOptions &o, const Arguments &shared, DWORD started) {
    const DWORD limit = DWORD(o.seconds) * 1000;
    std::string resume;
    DWORD milliseconds = 0, spent = 0;
    for (;;) {
        Arguments explore = {"--explore", std::to_string(o.seed), std::to_string(o.steps),
                             std::to_string(limit - spent)};
        if (!resume.empty())
            explore.insert(explore.end(), {"--resume", resume});
        explore.insert(explore.end(), shared.begin(), shared.end());
        SessionRun run = run_session_child(o.module, explore, true);
        if (!run.started)
            return run;
        write_err(printed_lines(o.module, run.printed));
        milliseconds += run.milliseconds;
        run.milliseconds = milliseconds;
        if (!run.stayed_loaded || !run.killed.empty() || !run.finding.empty() || run.exit_code != exit_ok)
            return run;
        if (resume.empty())
            print_err("note: %s stays loaded after its unload: each of its sessions runs in a child of its own, on "
                      "a fresh load\n",
                      o.module.c_str());
        spent = GetTickCount() - started;
        if ((o.steps != 0 && run.played >= o.steps) || spent >= limit)
            return run;
        resume = run.left_at;
    }
}

} // namespace

int fuzz_command(const Arguments &args) {
    FuzzOptions o;
    std::string why;
    if (!parse_options(args, o, why)) {
        return usage_error("fuzz", why);
    }
    if (!o.out_dir.empty() && !output_folder_name_fits(o.out_dir, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    if (!check_module_path(o.module, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    if (!o.seed_given)
        o.seed = (unsigned long long)GetTickCount() * 2654435761ull % 1000000007ull;
    const DWORD started = GetTickCount();

    const Arguments shared = shared_child_args(o);
    const SessionRun run = explore_in_children(o, shared, started);
    if (!run.started) {
        print_err("gaugebench fuzz: %s\n", run.why.c_str());
        return exit_usage;
    }
    if (!run.killed.empty()) {
        write_err(run.killed + "\n");
        return exit_usage;
    }
    if (run.finding.empty() && run.exit_code != exit_ok)
        return run.exit_code;  // the child said what was wrong
    const long long played = run.finding.empty() ? run.played : run.steps_before + (long long)run.steps.size();
    const double explore_seconds =
        (run.finding.empty() ? run.milliseconds : GetTickCount() - started) / 1000.0;
    const double per_second = explore_seconds > 0 ? played / explore_seconds : 0;
    if (run.finding.empty()) {
        if (o.json)
            print_out("{\"module\": %s, \"seed\": %llu, \"steps\": %lld, \"steps_per_second\": %.0f, "
                      "\"findings\": []}\n",
                      json_utf8(o.module).c_str(), o.seed, played, per_second);
        else
            print_out("%s: seed %llu: %lld steps, %.0f a second, no finding\n", o.module.c_str(), o.seed,
                      played, per_second);
        return exit_ok;
    }

    // Shrink, the candidates replayed side by side, each on the module freshly loaded.
    CandidateRuns candidates(o.module, shared_child_args(o), run.finding,
                             o.jobs ? unsigned(o.jobs) : processors_here());
    std::vector<SessionStep> steps = run.steps;
    if (!candidates.still_shows(steps)) {
        print_err("%s: seed %llu: the finding did not show again when its %zu steps were replayed: %s\n",
                  o.module.c_str(), o.seed, steps.size(), run.finding.c_str());
        return exit_check_failed;
    }
    steps = shrink_session(steps, [&](const Candidates &c) { return candidates.first_that_shows(c); });

    const std::string dir = o.out_dir.empty() ? "" : o.out_dir + (o.out_dir.back() == '/' || o.out_dir.back() == '\\' ? "" : "/");
    if (!o.out_dir.empty())
        CreateDirectoryW(system_path(o.out_dir).c_str(), nullptr);  // one level, if it is not there
    const std::string script = dir + module_name(o.module) + "-fuzz-1.gbs";
    std::string replay = "gaugebench run " + argument_text(o.module) + " " + argument_text(script);
    if (!o.simulation.empty())
        replay += " --simulation " + argument_text(o.simulation);
    const std::string gauge = chosen_gauge().empty() ? "" : " --gauge " + argument_text(chosen_gauge());
    replay += gauge;
    const std::string found_by = "found by gaugebench fuzz " + o.module + gauge + format(" --seed %llu", o.seed) +
                                 (o.strict ? " --strict" : "") + format(", shrunk from %zu steps", run.steps.size());
    // What run meets replaying the script: the shrunk session's own finding.
    const std::string shrunk_finding = candidates.finding_of(steps);
    const std::string text = script_text({replay, found_by, shrunk_finding.empty() ? run.finding : shrunk_finding}, steps);
    if (!write_file(script, text.data(), text.size(), why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    const double seconds = (GetTickCount() - started) / 1000.0;
    if (o.json)
        print_out("{\"module\": %s, \"seed\": %llu, \"steps\": %lld, \"steps_per_second\": %.0f, "
                  "\"findings\": [{\"finding\": %s, \"script\": %s, \"steps\": %zu, \"shrunk_from\": %zu, "
                  "\"candidate_runs\": %d, \"seconds\": %.1f}]}\n",
                  json_utf8(o.module).c_str(), o.seed, played, per_second, json_utf8(run.finding).c_str(),
                  json_utf8(script).c_str(), steps.size(), run.steps.size(), candidates.runs(), seconds);
    else
        print_out("seed %llu\nfinding after %lld step%s: %s\nshrunk to %zu step%s in %d runs, %.1f s: %s\n", o.seed,
                  played, played == 1 ? "" : "s", run.finding.c_str(), steps.size(), steps.size() == 1 ? "" : "s",
                  candidates.runs(), seconds, script.c_str());
    return exit_check_failed;
}

} // namespace gaugebench
