// What the tool says of modules that break a rule of the calling conventions,
// leave something behind them over their stay or change what their process
// shares with the host (its folder, environment, error mode): the verdict names the
// module, the call and what it did, under check (in the child and in the
// tool's own process) and draw; the module checked after such a one, in the
// same call, is judged on its own.
// Usage: module_stay_test <gaugebench.exe> <faulty modules dir> <sound module> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

std::string fixture(const std::string &dir, const char *name) {
    return dir + "/fault." + name + ".gau";
}

bool file_exists(const std::string &path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The text after "PATH: " on the one line of `text` that starts so; empty
// if there is not exactly one.
std::string line_for(const std::string &text, const std::string &path) {
    std::string found;
    int count = 0;
    for (const std::string &l : lines_of(text))
        if (l.rfind(path + ": ", 0) == 0) {
            found = l.substr(path.size() + 2);
            ++count;
        }
    return count == 1 ? found : std::string();
}

struct Verdict {
    const char *call;  // how the line starts, after the file
    const char *said;  // what it says further on
    bool drawn = false; // draw has written its picture before the verdict comes
    bool hangs = false; // the call does not return: run under a time limit of 1 s,
                        // never in the tool's own process (which has none)
    bool checked_only = false; // shown by a later call than draw's one picture makes
    bool long_call = false; // a sound call that starts threads by the hundred: given 60 s,
                            // which a loaded machine may need
};

// A module, the variables its run is given, and the verdict it must get.
struct Case {
    std::string name, path;
    std::vector<std::string> environment;  // "NAME=value"
    Verdict v;
};

// The runs of the tool that one case makes, and those that expect a sound
// module, all started together since none needs another's result.
struct Runs {
    std::vector<std::vector<std::string>> args, environments;
    size_t add(std::vector<std::string> a, const std::vector<std::string> &environment) {
        args.push_back(std::move(a));
        environments.push_back(environment);
        return args.size() - 1;
    }
};

constexpr size_t at_once = 4;

// Runs check (in the child, then in process) and, but for a case checked
// only, draw on each case's module and expects the verdict, and the sound
// module after it in the same check passes.
void expect_verdicts(const std::string &tool, const std::vector<Case> &cases, const std::string &sound,
                     const std::string &scratch) {
    Runs runs;
    struct Made {
        size_t child, in_process, draw;
        std::string picture;
    };
    std::vector<Made> made;
    for (const Case &c : cases) {
        const std::vector<std::string> limit =
            c.v.hangs       ? std::vector<std::string>{"--time-limit", "1"}
            : c.v.long_call ? std::vector<std::string>{"--time-limit", "60"}
                            : std::vector<std::string>{};
        Made m = {};
        std::vector<std::string> args = {"check", c.path, sound};
        args.insert(args.end(), limit.begin(), limit.end());
        m.child = runs.add(args, c.environment);
        m.in_process = c.v.hangs ? size_t(-1) : runs.add({"check", "--in-process", c.path}, c.environment);
        m.picture = scratch + "/" + c.name + ".png";
        DeleteFileA(m.picture.c_str());
        std::vector<std::string> draw_args = {"draw", c.path, "-o", m.picture};
        draw_args.insert(draw_args.end(), limit.begin(), limit.end());
        m.draw = c.v.checked_only ? size_t(-1) : runs.add(draw_args, c.environment);
        made.push_back(m);
    }
    const std::vector<ToolResult> results = run_tools_together(tool, runs.args, runs.environments, at_once);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case &c = cases[k];
        const Verdict &v = c.v;
        for (bool in_process : {false, true}) {
            if (in_process && v.hangs)
                continue;
            const ToolResult &r = results[in_process ? made[k].in_process : made[k].child];
            const std::string line = line_for(in_process ? r.err + r.out : r.out, c.path);
            check(r.exit_code == 1 && line.rfind(v.call, 0) == 0 && holds(line, v.said),
                  "%s: check%s exits %lu; expected \"%s...%s\", saw:\n%s%s", c.name.c_str(),
                  in_process ? " --in-process" : "", r.exit_code, v.call, v.said, r.out.c_str(),
                  r.err.c_str());
            if (!in_process)
                check(holds(r.out, sound + ": ok\n"), "%s: the sound module after it is not ok:\n%s",
                      c.name.c_str(), r.out.c_str());
        }
        if (v.checked_only)
            continue;
        const ToolResult &drawn = results[made[k].draw];
        const std::string line = line_for(drawn.err, c.path);
        check(drawn.exit_code == 1 && line.rfind(v.call, 0) == 0 && holds(line, v.said) &&
                  (v.drawn || !file_exists(made[k].picture)),
              "%s: draw exits %lu, %s a picture, with: %s", c.name.c_str(), drawn.exit_code,
              file_exists(made[k].picture) ? "writes" : "writes no", drawn.err.c_str());
    }
}

// A lamp that returns with a part of the CPU state changed.
void add_cpu_state(std::vector<Case> &cases, const std::string &dir) {
    struct Mode {
        const char *mode;
        const char *said;
    };
    const Mode modes[] = {
        {"direction", " returned with the direction flag set"},
        {"x87_masks", " returned with the x87 control word changed from 0x"},
        {"registers", " returned with ebx, esi, edi and ebp changed"},
        {"stack", " returned with the stack pointer 4 bytes below where __stdcall leaves it"},
        {"x87_stack", " returned with 2 values on the x87 stack, expected 1"},
    };
    const std::string path = fixture(dir, "cpu_state_left");
    const char *lamp = "element 1 (child 1 of the root): its callback at 0x";
    for (const Mode &m : modes)
        cases.push_back({std::string("cpu ") + m.mode, path, {std::string("GAUGEBENCH_TEST_CPU=") + m.mode},
                         {lamp, m.said}});
    // MXCSR is compared only on a CPU that has it; this one must, to test it.
    if (IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE))
        cases.push_back({"cpu mxcsr", path, {"GAUGEBENCH_TEST_CPU=mxcsr"},
                         {lamp, " returned with MXCSR changed from 0x00001F80 to 0x00000000"}});
}

// A thread that module code started faults after its call returned, or
// still runs when the module unloads: the module's, named with the thread's
// start address.
void add_threads(std::vector<Case> &cases, const std::string &dir) {
    const std::string path = fixture(dir, "thread_faults_later");
    const char *started = "a thread that element 1 (child 1 of the root): its callback at 0x";
    cases.push_back({"thread that faults", path, {}, {started, " started, at 0x", true}});
    cases.push_back({"thread that faults, its fault", path, {},
                     {started, " faulted: access violation writing 0x00000000", true}});
    cases.push_back({"thread that runs on", path, {"GAUGEBENCH_TEST_THREAD=sleep"},
                     {started, " still runs as the module unloads", true}});
    cases.push_back({"thread at the system's Sleep", path, {"GAUGEBENCH_TEST_THREAD=system"},
                     {started, " still runs as the module unloads", true}});
    cases.push_back({"thread of the C run-time's start", path, {"GAUGEBENCH_TEST_THREAD=crt"},
                     {started, " still runs as the module unloads", true}});
    // Started by the lamp's second call after hundreds of threads of the
    // module's have come and gone, with the id of one that the first call
    // started and that ended without a word: named as the second call's.
    cases.push_back({"thread with the id of one that ended", fixture(dir, "thread_ids_reused"), {},
                     {"a thread that element 1 (child 1 of the root): the 2nd call of its callback at 0x",
                      " still runs as the module unloads", true, false, true, true}});
    // The host's own threads run the DLL entry as they start and end.
    const std::string entry = fixture(dir, "thread_attach_fault");
    for (const char *when : {"attach", "detach"})
        cases.push_back({std::string("DLL entry faults at thread ") + when, entry,
                         {std::string("GAUGEBENCH_TEST_ATTACH=") + when},
                         {"the DLL entry function at 0x",
                          ", as a thread of the host starts and ends faulted: access violation "
                          "writing 0x00000000"}});
}

// What a module leaves registered in the process, pointing into its image
// once the image is gone, and a module that pins itself and hangs in its
// last DLL entry call, at the process's exit.
void add_left_behind(std::vector<Case> &cases, const std::string &dir) {
    const std::string handlers = fixture(dir, "handler_left");
    cases.push_back({"vectored handler left", handlers, {},
                     {"the module's unload left its vectored exception handler at 0x", " registered", true}});
    cases.push_back({"filter left", handlers, {"GAUGEBENCH_TEST_HANDLER=filter"},
                     {"the module's unload left its unhandled-exception filter at 0x", " in place", true}});
    // Callbacks still registered once the DLL entry has run for the last
    // time, made by the lamp or by the entry itself: all named in one line.
    const std::string registrations = fixture(dir, "leaves_registrations");
    cases.push_back({"registrations left", registrations, {"GAUGEBENCH_TEST_LEAVE=all"},
                     {"the module's unload left a timer whose callback at 0x",
                      " is still set; a WH_CBT hook whose procedure at 0x", true}});
    cases.push_back({"registrations left by the entry", registrations,
                     {"GAUGEBENCH_TEST_LEAVE=class,atexit", "GAUGEBENCH_TEST_FROM=entry"},
                     {"the module's unload left a C run-time exit handler at 0x",
                      " that msvcrt.dll's atexit still holds; a window class \"FixtureLeftClass\" whose procedure "
                      "at 0x",
                      true}});
    cases.push_back({"pinned, hangs at exit", fixture(dir, "pins_itself"), {},
                     {"the DLL entry function at 0x", ", as the process exits did not return within 1 s", true,
                      true}});
}

// What a process shares with the host and every gauge in it: the call that
// changes it is named, and the module after it runs in a fresh process.
void add_process_state(std::vector<Case> &cases, const std::string &dir) {
    const std::string path = fixture(dir, "changes_process_state");
    const char *lamp = "element 1 (child 1 of the root): its callback at 0x";
    cases.push_back({"current folder changed", path, {"GAUGEBENCH_TEST_CHANGE=folder"},
                     {lamp, " changed the process's current folder from "}});
    cases.push_back({"environment changed", path, {"GAUGEBENCH_TEST_CHANGE=environment"},
                     {lamp, " changed the process's environment: TAVIRON_FIXTURE_MODE set to \"1\", "
                            "given 0 [process-state-changed]"}});
    cases.push_back({"error mode changed", path, {"GAUGEBENCH_TEST_CHANGE=error-mode"},
                     {lamp, " changed the process's error mode from 0x8003 to 0x0000, given 0 [process-state-changed]"}});
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: module_stay_test <gaugebench.exe> <faulty modules dir> "
                        "<sound module> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2], sound = argv[3], scratch = argv[4];
    CreateDirectoryA(scratch.c_str(), nullptr);
    std::vector<Case> cases;
    add_cpu_state(cases, dir);
    add_threads(cases, dir);
    add_left_behind(cases, dir);
    add_process_state(cases, dir);
    // The same modules sound: the lamp with nothing changed, and the pinned
    // module when its last DLL entry call returns; a thread of the module's
    // that ends 1 s into the unload, within the time it is given; the
    // workers that the system's thread pool starts for the module's work; a
    // module that takes a hundred thread-local slots as it loads; the module
    // that removes every callback it registered as its DLL entry runs for
    // the last time.
    Runs runs;
    const std::string cpu = fixture(dir, "cpu_state_left"), pinned = fixture(dir, "pins_itself");
    const std::string late_thread = fixture(dir, "thread_ends_in_unload");
    const size_t cpu_sound = runs.add({"check", cpu}, {});
    const size_t thread_sound = runs.add({"check", late_thread, sound}, {});
    const std::string pool = fixture(dir, "pool_thread");
    const size_t pool_sound = runs.add({"check", pool, sound}, {});
    const std::string slots = fixture(dir, "takes_tls_slots");
    const size_t slots_sound = runs.add({"check", slots, sound}, {});
    const size_t slots_in_process = runs.add({"check", "--in-process", slots}, {});
    const size_t pinned_quiet = runs.add({"check", pinned, sound}, {"GAUGEBENCH_TEST_PIN=quiet"});
    const std::string registering = fixture(dir, "leaves_registrations");
    const size_t tidy = runs.add({"check", registering, sound}, {});
    const size_t tidy_entry = runs.add({"check", registering}, {"GAUGEBENCH_TEST_FROM=entry"});
    const std::string state = fixture(dir, "changes_process_state");
    const size_t folder_back = runs.add({"check", state, sound}, {"GAUGEBENCH_TEST_CHANGE=folder-and-back"});
    const std::vector<ToolResult> sound_runs = run_tools_together(tool, runs.args, runs.environments, at_once);
    const ToolResult &r = sound_runs[cpu_sound];
    check(r.exit_code == 0 && holds(r.out, cpu + ": ok\n"), "cpu sound: exit %lu:\n%s%s", r.exit_code,
          r.out.c_str(), r.err.c_str());
    const ToolResult &t = sound_runs[thread_sound];
    check(t.exit_code == 0 && holds(t.out, late_thread + ": ok\n") && holds(t.out, sound + ": ok\n"),
          "thread that ends 1 s into the unload: exit %lu:\n%s%s", t.exit_code, t.out.c_str(), t.err.c_str());
    const ToolResult &p = sound_runs[pool_sound];
    check(p.exit_code == 0 && holds(p.out, pool + ": ok\n") && holds(p.out, sound + ": ok\n"),
          "the thread pool's workers: exit %lu:\n%s%s", p.exit_code, p.out.c_str(), p.err.c_str());
    for (const size_t run : {slots_sound, slots_in_process}) {
        const ToolResult &l = sound_runs[run];
        check(l.exit_code == 0 && holds(l.out, slots + ": ok\n"), "thread-local slots taken: exit %lu:\n%s%s",
              l.exit_code, l.out.c_str(), l.err.c_str());
    }
    const ToolResult &q = sound_runs[pinned_quiet];
    check(q.exit_code == 0 && holds(q.out, pinned + ": ok\n") && holds(q.out, sound + ": ok\n"),
          "pinned, quiet at exit: exit %lu:\n%s%s", q.exit_code, q.out.c_str(), q.err.c_str());
    for (size_t run : {tidy, tidy_entry}) {
        const ToolResult &t = sound_runs[run];
        check(t.exit_code == 0 && holds(t.out, registering + ": ok\n"),
              "registrations removed at the DLL entry's last call%s: exit %lu:\n%s%s",
              run == tidy_entry ? ", made by the entry" : "", t.exit_code, t.out.c_str(), t.err.c_str());
    }
    const ToolResult &b = sound_runs[folder_back];
    check(b.exit_code == 0 && holds(b.out, state + ": ok\n") && holds(b.out, sound + ": ok\n"),
          "current folder changed and set back in the call: exit %lu:\n%s%s", b.exit_code, b.out.c_str(),
          b.err.c_str());
    expect_verdicts(tool, cases, sound, scratch);
    return check_summary("module_stay_test");
}
