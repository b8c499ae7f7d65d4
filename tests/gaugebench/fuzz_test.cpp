// "gaugebench fuzz" and the frame `run` runs after each step, as a user runs
// them:
//   - run calls each callback once a frame after every set, with or without
//     an expect: a lamp that faults from its 40th call passes 39 sets and
//     faults at the 40th;
//   - fuzz finds the fault that the sequence test module hides behind three
//     steps, with a fixed seed, shrinks it to at most 5 steps, every one of
//     them needed and its values plain, writes the script whose first line
//     replays it, and `run` replays it to the same fault; the same seed
//     gives the same script;
//   - a module whose callback faults, hangs or ends its process at once
//     gives a one-step script, each candidate run in a child of its own;
//   - a module that stays loaded after its unload is explored a session a
//     child, each on a fresh load and going on with the seed's steps: the
//     same seed finds what it finds in the same module that unloads, after
//     the same steps, and --steps counts over the children;
//   - a sound module gives no finding (exit 0), with --strict its warning
//     (a text longer than its char_count) is one; --json a summary, and bad
//     usage exit code 2.
// Usage: fuzz_test <gaugebench.exe> <fault fixtures dir> <sequence table> <AP_A> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "check.h"
#include "json_syntax.h"
#include "tool_run.h"

namespace {

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The script's step lines: every line but the comments.
std::vector<std::string> step_lines(const std::string &script) {
    std::vector<std::string> steps;
    for (const std::string &line : lines_of(script))
        if (!line.empty() && line[0] != '#')
            steps.push_back(line);
    return steps;
}

struct FrameCase {
    int sets;
    unsigned long exit_code;
};

struct EndCase {
    const char *module;  // fault.NAME.gau
    const char *end;     // how its call ends
};

// Test modules whose callback faults, loops or ends the process at its first call.
constexpr EndCase end_cases[] = {
    {"lamp_faults", "faulted: access violation reading 0x00000000"},
    {"readout_loops", "did not return within 1 s"},
    {"ends_process", "ended the process with exit code 256 (0x100)"},
};

// The lamp faults from its 40th call on; one frame a set calls it once.
constexpr FrameCase frame_cases[] = {{1, 0}, {39, 0}, {40, 1}, {45, 1}};

// How many runs of the tool go at once where none needs another's result.
constexpr size_t at_once = 4;

// Seeds whose finding is shrunk with one candidate played at a time and
// with four at once: the same script either way.
constexpr int jobs_seeds[] = {2, 4};

// Seeds that find the slow-plain module's fault at a value other than 1
// (597 and 135): the value shrunk, four candidates at once, is still 1.
constexpr int slow_plain_seeds[] = {1, 4};

// Seeds whose shrinking of the pinned module's fault meets, in one child,
// a candidate after another that passed (seed 5 with one candidate at a
// time, every time; seed 4 with two, mostly), and the candidates at once.
struct PinnedCase {
    int seed;
    const char *jobs;
};
constexpr PinnedCase pinned_cases[] = {{5, "1"}, {4, "2"}};

// The stale-frames module, pinned ("stale") and not ("fresh"): its lamp
// faults at 777, which seed 1 draws in the third session, and on a load
// past a session's calls, which only a load kept from an earlier session
// meets. fresh_run: the case whose result the pinned one must give again.
struct StaleCase {
    const char *build;  // fault.fuzz_BUILD_frames.gau
    const char *steps;  // --steps, or nullptr
    int fresh_run;      // the index of the unpinned run it matches, or -1
};
constexpr StaleCase stale_cases[] = {{"fresh", nullptr, -1}, {"stale", nullptr, 0}, {"stale", "9000", -1}};

struct Paths {
    std::string tool, fixtures, table, mode_panel, scratch;
};

// The fuzz sessions and the runs that replay what they wrote, started
// together (most of each run is wine starting): the named cases below read
// their results.
struct Sessions {
    std::string module, found, script, held_dir, held, again, strict_dir;
    std::vector<ToolResult> fuzzed;
    size_t slow_run = 0;
    size_t jobs_runs = 0;  // for each of jobs_seeds: --jobs 1, then --jobs 4
    size_t slow_plain_runs = 0;
    size_t pinned_runs = 0, pinned_replays = 0;
    size_t stale_runs = 0;
    std::vector<std::string> lines, steps;  // of the script fuzz wrote
    std::vector<ToolResult> replayed_runs;
    size_t without_first = 0;
};

// run: one frame after each step, no expect needed to meet the fault.
void frames_after_each_set(const Paths &p) {
    const std::string &tool = p.tool, &fixtures = p.fixtures, &scratch = p.scratch;
    // Every run that needs no other's result starts at once, a few at a
    // time: most of each run is wine starting, not this machine's work.
    const std::string late = fixtures + "/fault.late_fault.gau";
    std::vector<std::vector<std::string>> frame_runs;
    for (const FrameCase &c : frame_cases) {
        std::string script;
        for (int i = 0; i < c.sets; ++i)
            script += "set 0x10 1\n";
        const std::string path = scratch + "/sets_" + std::to_string(c.sets) + ".gbs";
        write_text(path, script);
        frame_runs.push_back({"run", late, path});
    }
    const std::vector<ToolResult> framed = run_tools_together(tool, frame_runs, at_once);
    for (size_t k = 0; k < std::size(frame_cases); ++k) {
        const FrameCase &c = frame_cases[k];
        const ToolResult &r = framed[k];
        check(r.exit_code == c.exit_code, "%d sets: exit code %lu, expected %lu: %s%s", c.sets, r.exit_code,
              c.exit_code, r.out.c_str(), r.err.c_str());
        if (c.exit_code == 1)
            check(holds(r.err, "faulted: access violation reading 0x00000000"), "%d sets: no fault in %s", c.sets,
                  r.err.c_str());
    }

}

Sessions fuzz_sessions(const Paths &p) {
    const std::string &tool = p.tool, &fixtures = p.fixtures, &table = p.table, &mode_panel = p.mode_panel;
    const std::string &scratch = p.scratch;
    Sessions s;
    const std::string &module = s.module = fixtures + "/fault.fuzz_sequence_fault.gau";
    const std::string &found = s.found = scratch + "/found";
    CreateDirectoryA(found.c_str(), nullptr);
    const std::string &script = s.script = found + "/fault.fuzz_sequence_fault-fuzz-1.gbs";
    DeleteFileA(script.c_str());
    const std::string &held_dir = s.held_dir = scratch + "/held";
    const std::string &held = s.held = held_dir + "/fault.fuzz_sequence_fault-fuzz-1.gbs";
    DeleteFileA(held.c_str());
    const std::string &again = s.again = scratch + "/again";
    CreateDirectoryA(again.c_str(), nullptr);
    DeleteFileA((again + "/fault.fuzz_sequence_fault-fuzz-1.gbs").c_str());
    const std::string &strict_dir = s.strict_dir = scratch + "/strict";
    DeleteFileA((strict_dir + "/taviron.AP_A-fuzz-1.gbs").c_str());
    RemoveDirectoryA(strict_dir.c_str());  // -o makes it
    std::vector<std::vector<std::string>> fuzz_runs = {
        {"fuzz", module, "--seed", "7", "--simulation", table, "-o", found},
        {"fuzz", module, "--seed", "1", "--simulation", table, "-o", held_dir},
        // The same seed again, in the current folder without -o.
        {"fuzz", module, "--seed", "7", "--simulation", table, "--json"},
        {"fuzz", mode_panel, "--seed", "1", "--steps", "2000"},
        {"fuzz", mode_panel, "--seed", "1", "--steps", "2000", "--strict", "-o", strict_dir},
    };
    for (const EndCase &c : end_cases) {
        DeleteFileA((scratch + "/" + c.module + "/fault." + c.module + "-fuzz-1.gbs").c_str());
        fuzz_runs.push_back({"fuzz", fixtures + "/fault." + c.module + ".gau", "--seed", "3", "--time-limit", "1",
                             "-o", scratch + "/" + c.module});
    }
    s.jobs_runs = fuzz_runs.size();
    for (int seed : jobs_seeds)
        for (const char *jobs : {"1", "4"}) {
            const std::string dir = scratch + "/jobs" + jobs + "_" + std::to_string(seed);
            DeleteFileA((dir + "/fault.fuzz_sequence_fault-fuzz-1.gbs").c_str());
            fuzz_runs.push_back({"fuzz", module, "--seed", std::to_string(seed), "--simulation", table, "--jobs",
                                 jobs, "--json", "-o", dir});
        }
    s.slow_plain_runs = fuzz_runs.size();
    for (int seed : slow_plain_seeds) {
        const std::string dir = scratch + "/slow_plain_" + std::to_string(seed);
        DeleteFileA((dir + "/fault.fuzz_slow_plain_fault-fuzz-1.gbs").c_str());
        fuzz_runs.push_back({"fuzz", fixtures + "/fault.fuzz_slow_plain_fault.gau", "--seed", std::to_string(seed),
                             "--jobs", "4", "-o", dir});
    }
    s.pinned_runs = fuzz_runs.size();
    for (const PinnedCase &c : pinned_cases) {
        const std::string dir = scratch + "/pinned_" + std::to_string(c.seed);
        DeleteFileA((dir + "/fault.fuzz_pinned_count-fuzz-1.gbs").c_str());
        fuzz_runs.push_back({"fuzz", fixtures + "/fault.fuzz_pinned_count.gau", "--seed", std::to_string(c.seed),
                             "--jobs", c.jobs, "-o", dir});
    }
    s.stale_runs = fuzz_runs.size();
    for (size_t k = 0; k < std::size(stale_cases); ++k) {
        const StaleCase &c = stale_cases[k];
        const std::string dir = scratch + "/stale_" + std::to_string(k), name = std::string("fault.fuzz_") + c.build + "_frames";
        DeleteFileA((dir + "/" + name + "-fuzz-1.gbs").c_str());
        fuzz_runs.push_back({"fuzz", fixtures + "/" + name + ".gau", "--seed", "1", "-o", dir});
        if (c.steps)
            fuzz_runs.back().insert(fuzz_runs.back().end(), {"--steps", c.steps});
    }
    // A module whose every frame takes about 45 ms: --seconds holds within a frame or so.
    s.slow_run = fuzz_runs.size();
    fuzz_runs.push_back({"fuzz", fixtures + "/fault.slow_frames.gau", "--seed", "5", "--seconds", "1", "-o",
                         scratch});
    SetCurrentDirectoryA(again.c_str());
    s.fuzzed = run_tools_together(tool, fuzz_runs, at_once);
    s.lines = lines_of(read_text(script));
    s.steps = step_lines(read_text(script));
    // The runs that replay what fuzz wrote, and the scripts without one step.
    const std::vector<std::string> &steps = s.steps;
    std::vector<std::vector<std::string>> replays = {
        {"run", module, script, "--simulation", table},
        {"run", module, held, "--simulation", table},
    };
    for (const EndCase &c : end_cases) {
        const std::string faulty = fixtures + "/fault." + c.module + ".gau";
        replays.push_back({"run", faulty, scratch + "/" + c.module + "/fault." + c.module + "-fuzz-1.gbs",
                           "--time-limit", "1"});
    }
    s.pinned_replays = replays.size();
    for (const PinnedCase &c : pinned_cases)
        replays.push_back({"run", fixtures + "/fault.fuzz_pinned_count.gau",
                           scratch + "/pinned_" + std::to_string(c.seed) + "/fault.fuzz_pinned_count-fuzz-1.gbs"});
    s.without_first = replays.size();
    for (size_t left_out = 0; left_out < steps.size(); ++left_out) {
        std::string fewer;
        for (size_t i = 0; i < steps.size(); ++i)
            if (i != left_out)
                fewer += steps[i] + "\n";
        const std::string path = scratch + "/without_" + std::to_string(left_out) + ".gbs";
        write_text(path, fewer);
        replays.push_back({"run", module, path, "--simulation", table});
    }
    s.replayed_runs = run_tools_together(tool, replays, at_once);
    return s;
}

// A module whose every frame takes about 45 ms: --seconds holds within a frame or so.
void seconds_held_within_a_frame(const Sessions &s) {
    const std::vector<ToolResult> &fuzzed = s.fuzzed;
    const size_t slow_run = s.slow_run;
    const ToolResult &slow = fuzzed[slow_run];
    check(slow.exit_code == 0 && slow.seconds < 6.0, "fuzz --seconds 1 of slow frames: exit %lu after %.1f s: %s%s",
          slow.exit_code, slow.seconds, slow.out.c_str(), slow.err.c_str());
}

// fuzz finds the sequence fault, shrinks it to plain values and writes the
// script; run replays it to the same fault, and needs every step left.
void sequence_fault_found_shrunk_and_replayed(const Paths &p, const Sessions &s) {
    const std::string &table = p.table, &module = s.module, &script = s.script;
    const std::vector<ToolResult> &fuzzed = s.fuzzed, &replayed_runs = s.replayed_runs;
    const size_t without_first = s.without_first;
    const ToolResult &f = fuzzed[0];
    check(f.exit_code == 1, "fuzz: exit code %lu: %s%s", f.exit_code, f.out.c_str(), f.err.c_str());
    check(holds(f.out, "seed 7\n"), "fuzz: no seed in %s", f.out.c_str());
    check(holds(f.out, "element 2 (child 2 of the root): ") && holds(f.out, "callback at ") &&
              holds(f.out, "faulted: access violation reading 0x00000000"),
          "fuzz: no finding in %s", f.out.c_str());
    check(holds(f.out, script), "fuzz: the script's path %s is not in %s", script.c_str(), f.out.c_str());
    const std::string text = read_text(script);
    const std::vector<std::string> &lines = s.lines;
    const std::string replay = "# gaugebench run " + module + " " + script + " --simulation " + table;
    check(!lines.empty() && lines[0] == replay, "script: first line \"%s\", expected \"%s\"",
          lines.empty() ? "" : lines[0].c_str(), replay.c_str());
    const std::vector<std::string> &steps = s.steps;
    check(steps.size() >= 3 && steps.size() <= 5, "script: %u steps:\n%s", unsigned(steps.size()), text.c_str());

    // Its values are as plain as still show the fault: the lamp's variable
    // at exactly 1 and 0, the readout's below 0, so 1, 0 and -1.
    for (const std::string &step : steps) {
        const size_t value = step.rfind(' ');
        const std::string v = step.substr(value + 1);
        check(step.rfind("set ", 0) != 0 || v == "0" || v == "1" || v == "-1", "script: \"%s\" is not plain",
              step.c_str());
    }


    // run replays it to the same fault.
    const ToolResult &replayed = replayed_runs[0];
    check(replayed.exit_code == 1 && holds(replayed.err, "element 2 (child 2 of the root): ") &&
              holds(replayed.err, "callback at ") &&
              holds(replayed.err, "faulted: access violation reading 0x00000000"),
          "replay: exit code %lu: %s%s", replayed.exit_code, replayed.out.c_str(), replayed.err.c_str());

    // The script names the very failure that run meets.
    const std::vector<std::string> seen = lines_of(replayed.err);
    check(lines.size() > 2 && !seen.empty() && lines[2] == "# " + seen.back(), "replay: the script says\n%s\nrun said\n%s",
          lines.size() > 2 ? lines[2].c_str() : "", replayed.err.c_str());

    // Every step left is needed: without any one of them run meets no fault.
    for (size_t left_out = 0; left_out < steps.size(); ++left_out) {
        const ToolResult &r = replayed_runs[without_first + left_out];
        check(r.exit_code == 0, "without step %u (%s): exit code %lu: %s", unsigned(left_out + 1), steps[left_out].c_str(),
              r.exit_code, r.err.c_str());
    }

}

// A session whose finding needs a press that fuzz played as a hold (seed 1
// has one): no area of this module repeats, so a click does the same and
// the shrunk script holds a click in its place; run replays it to the same
// fault.
void held_press_replayed(const Sessions &s) {
    const std::string &held = s.held;
    const std::vector<ToolResult> &fuzzed = s.fuzzed, &replayed_runs = s.replayed_runs;
    const ToolResult &h = fuzzed[1];
    const std::vector<std::string> held_lines = lines_of(read_text(held));
    bool holds_a_press = false, clicks = false;
    for (const std::string &line : held_lines) {
        holds_a_press = holds_a_press || line.rfind("hold ", 0) == 0;
        clicks = clicks || line.rfind("click ", 0) == 0;
    }
    check(h.exit_code == 1 && !holds_a_press && clicks, "held: exit code %lu, a hold left where a click does the same:\n%s",
          h.exit_code, read_text(held).c_str());
    const ToolResult &held_run = replayed_runs[1];
    const std::vector<std::string> held_seen = lines_of(held_run.err);
    check(held_run.exit_code == 1 && held_lines.size() > 2 && !held_seen.empty() &&
              held_lines[2] == "# " + held_seen.back(),
          "held: replay exit code %lu: %s", held_run.exit_code, held_run.err.c_str());

}

// The same seed, the same script; in the current folder without -o.
void same_seed_same_script(const Sessions &s) {
    const std::string &again = s.again;
    const std::vector<ToolResult> &fuzzed = s.fuzzed;
    const std::vector<std::string> &steps = s.steps;
    const ToolResult &a = fuzzed[2];
    const std::string again_script = read_text(again + "/fault.fuzz_sequence_fault-fuzz-1.gbs");
    check(a.exit_code == 1 && step_lines(again_script) == steps, "again: exit code %lu, steps\n%s", a.exit_code,
          again_script.c_str());
    check(is_one_json_document(a.out) && holds(a.out, "\"seed\": 7") &&
              holds(a.out, "\"script\": \"fault.fuzz_sequence_fault-fuzz-1.gbs\""),
          "again: --json gave %s", a.out.c_str());

}

// The number in "\"candidate_runs\": 23" of a summary; -1 without it.
int candidate_runs_of(const std::string &json) {
    const std::string key = "\"candidate_runs\": ";
    const size_t at = json.find(key);
    return at == std::string::npos ? -1 : atoi(json.c_str() + at + key.size());
}

// One candidate at a time or four at once: the same script, line for line
// (the finding it names too), after the same number of candidates.
void same_script_for_any_jobs(const Paths &p, const Sessions &s) {
    for (size_t k = 0; k < std::size(jobs_seeds); ++k) {
        const ToolResult &one = s.fuzzed[s.jobs_runs + 2 * k], &four = s.fuzzed[s.jobs_runs + 2 * k + 1];
        const std::string seed = std::to_string(jobs_seeds[k]);
        const std::string one_script = read_text(p.scratch + "/jobs1_" + seed + "/fault.fuzz_sequence_fault-fuzz-1.gbs");
        const std::string four_script =
            read_text(p.scratch + "/jobs4_" + seed + "/fault.fuzz_sequence_fault-fuzz-1.gbs");
        check(one.exit_code == 1 && four.exit_code == 1 && !step_lines(one_script).empty(),
              "seed %s: exit codes %lu and %lu: %s%s%s%s", seed.c_str(), one.exit_code, four.exit_code, one.out.c_str(),
              one.err.c_str(), four.out.c_str(), four.err.c_str());
        const std::vector<std::string> one_lines = lines_of(one_script), four_lines = lines_of(four_script);
        // The first comment names the script's own path.
        const bool alike = one_lines.size() == four_lines.size() && one_lines.size() > 2 &&
                           std::equal(one_lines.begin() + 1, one_lines.end(), four_lines.begin() + 1);
        check(alike, "seed %s: --jobs 1 wrote\n%s--jobs 4 wrote\n%s", seed.c_str(), one_script.c_str(),
              four_script.c_str());
        check(candidate_runs_of(one.out) > 0 && candidate_runs_of(one.out) == candidate_runs_of(four.out),
              "seed %s: candidate runs %d and %d", seed.c_str(), candidate_runs_of(one.out),
              candidate_runs_of(four.out));
    }
}

// Four candidates at once, 0, 1, -1 and the found value's leading digit:
// 1 and the digit both fault, 1 last; 1 comes first in the plan and is kept.
void first_in_plan_kept(const Paths &p, const Sessions &s) {
    for (size_t k = 0; k < std::size(slow_plain_seeds); ++k) {
        const ToolResult &r = s.fuzzed[s.slow_plain_runs + k];
        const std::string script = read_text(p.scratch + "/slow_plain_" + std::to_string(slow_plain_seeds[k]) +
                                             "/fault.fuzz_slow_plain_fault-fuzz-1.gbs");
        check(r.exit_code == 1 && holds(r.out, "faulted") && step_lines(script) == std::vector<std::string>{"set 0x10 1"},
              "slow plain, seed %d: exit code %lu: %s%s\nscript:\n%s", slow_plain_seeds[k], r.exit_code, r.out.c_str(),
              r.err.c_str(), script.c_str());
    }
}

// A module that pins itself: the child that played a candidate through
// ends, and the next candidate meets the module freshly loaded in a new one.
// The fault needs a set to 1 and a step after it; run replays the script
// to the fault.
void stays_loaded_module_fresh_each_candidate(const Paths &p, const Sessions &s) {
    for (size_t k = 0; k < std::size(pinned_cases); ++k) {
        const int seed = pinned_cases[k].seed;
        const ToolResult &r = s.fuzzed[s.pinned_runs + k], &replayed = s.replayed_runs[s.pinned_replays + k];
        const std::string script = read_text(p.scratch + "/pinned_" + std::to_string(seed) +
                                             "/fault.fuzz_pinned_count-fuzz-1.gbs");
        check(r.exit_code == 1 && step_lines(script).size() == 2 && replayed.exit_code == 1 &&
                  holds(replayed.err, "faulted: access violation reading 0x00000000"),
              "pinned, seed %d: fuzz exit code %lu: %s%s\nscript:\n%s\nreplay exit code %lu: %s", seed,
              r.exit_code, r.out.c_str(), r.err.c_str(), script.c_str(), replayed.exit_code, replayed.err.c_str());
    }
}

// The number in "finding after N steps"; -1 without it.
long long steps_to_finding(const std::string &out) {
    const std::string key = "finding after ";
    const size_t at = out.find(key);
    return at == std::string::npos ? -1 : atoll(out.c_str() + at + key.size());
}

// A module that stays loaded after its unload: every session on a fresh
// load in a child of its own, the seed's steps going on from child to child.
// Seed 1 finds the fault at 777 in the third session, after the very steps
// and with the very script of the module that unloads; --steps 9000 ends
// in the third child with no finding. The note says why it runs so.
void stays_loaded_module_fresh_each_session(const Paths &p, const Sessions &s) {
    const char note[] = "stays loaded after its unload: each of its sessions runs in a child of its own";
    for (size_t k = 0; k < std::size(stale_cases); ++k) {
        const StaleCase &c = stale_cases[k];
        const ToolResult &r = s.fuzzed[s.stale_runs + k];
        const std::string script = read_text(p.scratch + "/stale_" + std::to_string(k) + "/fault.fuzz_" + c.build +
                                             "_frames-fuzz-1.gbs");
        const bool pinned = std::string(c.build) == "stale";
        check(holds(r.err, note) == pinned, "%s, --steps %s: the note %s: %s", c.build, c.steps ? c.steps : "-",
              pinned ? "missing" : "given", r.err.c_str());
        if (c.steps) {
            check(r.exit_code == 0 && holds(r.out, ": seed 1: " + std::string(c.steps) + " steps, ") &&
                      holds(r.out, "no finding"),
                  "%s, --steps %s: exit code %lu: %s%s", c.build, c.steps, r.exit_code, r.out.c_str(), r.err.c_str());
            continue;
        }
        const long long found_after = steps_to_finding(r.out);
        check(r.exit_code == 1 && holds(r.out, "given 777 [call-faulted]") && found_after > 2 * 4096 &&
                  step_lines(script) == std::vector<std::string>{"set 0x10 777"},
              "%s: exit code %lu, after %lld steps: %s%s\nscript:\n%s", c.build, r.exit_code, found_after,
              r.out.c_str(), r.err.c_str(), script.c_str());
        if (c.fresh_run < 0)
            continue;
        const ToolResult &fresh = s.fuzzed[s.stale_runs + size_t(c.fresh_run)];
        const std::string fresh_script = read_text(p.scratch + "/stale_" + std::to_string(c.fresh_run) +
                                                   "/fault.fuzz_fresh_frames-fuzz-1.gbs");
        const std::vector<std::string> lines = lines_of(script), fresh_lines = lines_of(fresh_script);
        // "..., shrunk from N steps" of the script's second line.
        const auto shrunk_from = [](const std::vector<std::string> &l) {
            const size_t at = l.size() > 1 ? l[1].rfind(", shrunk from ") : std::string::npos;
            return at == std::string::npos ? std::string() : l[1].substr(at);
        };
        check(found_after == steps_to_finding(fresh.out) && !shrunk_from(lines).empty() &&
                  shrunk_from(lines) == shrunk_from(fresh_lines),
              "%s: after %lld steps, %s; unpinned after %lld steps, %s", c.build, found_after,
              shrunk_from(lines).c_str(), steps_to_finding(fresh.out), shrunk_from(fresh_lines).c_str());
    }
}

// A child that faults, hangs or ends its process in a candidate ends
// that candidate only: each finding is shrunk and written, and run
// replays it to the same end.
void candidate_ends_its_child_only(const Paths &p, const Sessions &s) {
    const std::string &scratch = p.scratch;
    const std::vector<ToolResult> &fuzzed = s.fuzzed, &replayed_runs = s.replayed_runs;
    for (size_t k = 0; k < std::size(end_cases); ++k) {
        const EndCase &c = end_cases[k];
        const std::string written = scratch + "/" + c.module + "/fault." + c.module + "-fuzz-1.gbs";
        const ToolResult &r = fuzzed[5 + k];
        check(r.exit_code == 1 && holds(r.out, c.end) && holds(r.out, written), "%s: exit code %lu: %s%s",
              c.module, r.exit_code, r.out.c_str(), r.err.c_str());
        const std::vector<std::string> left = step_lines(read_text(written));
        check(left.size() == 1, "%s: %u steps left", c.module, unsigned(left.size()));
        const ToolResult &again_run = replayed_runs[2 + k];
        check(again_run.exit_code == 1 && holds(again_run.err, c.end), "%s: replay: exit code %lu: %s", c.module,
              again_run.exit_code, again_run.err.c_str());
    }

}

// A sound module: no finding in 2000 steps; with --strict the warnings count too.
void sound_module_and_strict(const Sessions &s) {
    const std::vector<ToolResult> &fuzzed = s.fuzzed;
    const std::string &strict_dir = s.strict_dir;
    const ToolResult &sound = fuzzed[3];
    check(sound.exit_code == 0 && holds(sound.out, ": seed 1: 2000 steps, ") && holds(sound.out, "no finding"),
          "sound: exit code %lu: %s%s", sound.exit_code, sound.out.c_str(), sound.err.c_str());


    // With --strict the warnings count too: a mode-panel readout given a
    // value wider than its char_count.
    const ToolResult &strict = fuzzed[4];
    const std::string strict_script = read_text(strict_dir + "/taviron.AP_A-fuzz-1.gbs");
    check(strict.exit_code == 1 && holds(strict.out, ": warning: text-too-long: element "),
          "strict: exit code %lu: %s%s", strict.exit_code, strict.out.c_str(), strict.err.c_str());
    check(step_lines(strict_script).size() == 1 && step_lines(strict_script)[0].rfind("set 0x", 0) == 0,
          "strict: script\n%s", strict_script.c_str());

}

void usage_errors(const Paths &p) {
    const std::string &tool = p.tool, &mode_panel = p.mode_panel, &scratch = p.scratch;
    const struct {
        std::vector<std::string> args;
        const char *message;
    } usage[] = {
        {{"fuzz"}, "gaugebench fuzz: which module?"},
        {{"fuzz", mode_panel, "--seed", "x"}, "gaugebench fuzz: --seed takes a whole number from 0"},
        {{"fuzz", mode_panel, "--steps", "0"}, "gaugebench fuzz: --steps takes a whole number from 1"},
        {{"fuzz", mode_panel, "--jobs", "0"}, "gaugebench fuzz: --jobs takes a whole number from 1 to 32"},
        {{"fuzz", mode_panel, "--frobnicate"}, "gaugebench fuzz: unknown option \"--frobnicate\""},
        {{"fuzz", scratch + "/none.gau"}, "none.gau: cannot read the file: there is no such file"},
    };
    std::vector<std::vector<std::string>> usage_runs;
    for (const auto &u : usage)
        usage_runs.push_back(u.args);
    const std::vector<ToolResult> used = run_tools_together(tool, usage_runs, at_once);
    for (size_t k = 0; k < std::size(usage); ++k) {
        const auto &u = usage[k];
        const ToolResult &r = used[k];
        check(r.exit_code == 2 && holds(r.err, u.message), "usage %s: exit code %lu: %s", u.message, r.exit_code,
              r.err.c_str());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: fuzz_test <gaugebench.exe> <fixtures> <sequence table> <AP_A> <scratch>\n");
        return 2;
    }
    const Paths p = {argv[1], argv[2], argv[3], argv[4], argv[5]};
    CreateDirectoryA(p.scratch.c_str(), nullptr);
    frames_after_each_set(p);
    const Sessions s = fuzz_sessions(p);
    seconds_held_within_a_frame(s);
    sequence_fault_found_shrunk_and_replayed(p, s);
    held_press_replayed(s);
    same_seed_same_script(s);
    same_script_for_any_jobs(p, s);
    first_in_plan_kept(p, s);
    stays_loaded_module_fresh_each_candidate(p, s);
    stays_loaded_module_fresh_each_session(p, s);
    candidate_ends_its_child_only(p, s);
    sound_module_and_strict(s);
    usage_errors(p);
    return check_summary("fuzz_test");
}
