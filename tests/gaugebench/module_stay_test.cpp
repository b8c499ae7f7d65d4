// What the tool says of modules that break a rule of the calling conventions
// or leave something behind them over their stay: the verdict names the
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
};

// Runs check (in the child, then in process) and draw on `path` and expects
// the verdict, and the sound module after it in the same check passes.
void expect_verdict(const std::string &tool, const std::string &name, const std::string &path,
                    const std::string &sound, const std::string &scratch, const Verdict &v) {
    const std::vector<std::string> limit =
        v.hangs ? std::vector<std::string>{"--time-limit", "1"} : std::vector<std::string>{};
    for (bool in_process : {false, true}) {
        if (in_process && v.hangs)
            continue;
        std::vector<std::string> args = {"check", path, sound};
        if (in_process)
            args = {"check", "--in-process", path};
        args.insert(args.end(), limit.begin(), limit.end());
        const ToolResult r = run_tool(tool, args);
        const std::string line = line_for(in_process ? r.err + r.out : r.out, path);
        check(r.exit_code == 1 && line.rfind(v.call, 0) == 0 && holds(line, v.said),
              "%s: check%s exits %lu; expected \"%s...%s\", saw:\n%s%s", name.c_str(),
              in_process ? " --in-process" : "", r.exit_code, v.call, v.said, r.out.c_str(),
              r.err.c_str());
        if (!in_process)
            check(holds(r.out, sound + ": ok\n"), "%s: the sound module after it is not ok:\n%s",
                  name.c_str(), r.out.c_str());
    }
    const std::string picture = scratch + "/" + name + ".png";
    DeleteFileA(picture.c_str());
    std::vector<std::string> draw_args = {"draw", path, "-o", picture};
    draw_args.insert(draw_args.end(), limit.begin(), limit.end());
    const ToolResult drawn = run_tool(tool, draw_args);
    const std::string line = line_for(drawn.err, path);
    check(drawn.exit_code == 1 && line.rfind(v.call, 0) == 0 && holds(line, v.said) &&
              (v.drawn || !file_exists(picture)),
          "%s: draw exits %lu, %s a picture, with: %s", name.c_str(), drawn.exit_code,
          file_exists(picture) ? "writes" : "writes no", drawn.err.c_str());
}

// A lamp that returns with a part of the CPU state changed.
void check_cpu_state(const std::string &tool, const std::string &dir, const std::string &sound,
                     const std::string &scratch) {
    struct Case {
        const char *mode;
        const char *said;
    };
    const Case cases[] = {
        {"direction", " returned with the direction flag set"},
        {"x87_masks", " returned with the x87 control word changed from 0x"},
        {"registers", " returned with ebx, esi, edi and ebp changed"},
        {"stack", " returned with the stack pointer 4 bytes below where __stdcall leaves it"},
        {"x87_stack", " returned with 2 values on the x87 stack, expected 1"},
    };
    const std::string path = fixture(dir, "cpu_state_left");
    const char *lamp = "element 1 (child 1 of the root): its callback at 0x";
    for (const Case &c : cases) {
        SetEnvironmentVariableA("GAUGEBENCH_TEST_CPU", c.mode);
        expect_verdict(tool, std::string("cpu ") + c.mode, path, sound, scratch, {lamp, c.said});
    }
    // MXCSR is compared only on a CPU that has it; this one must, to test it.
    SetEnvironmentVariableA("GAUGEBENCH_TEST_CPU", "mxcsr");
    if (IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE))
        expect_verdict(tool, "cpu mxcsr", path, sound, scratch,
                       {lamp, " returned with MXCSR changed from 0x00001F80 to 0x00000000"});
    // The same module with nothing changed is sound.
    SetEnvironmentVariableA("GAUGEBENCH_TEST_CPU", nullptr);
    const ToolResult r = run_tool(tool, {"check", path});
    check(r.exit_code == 0 && holds(r.out, path + ": ok\n"), "cpu sound: exit %lu:\n%s%s",
          r.exit_code, r.out.c_str(), r.err.c_str());
}

// A thread that module code started faults after its call returned, or
// still runs when the module unloads: the module's, named with the thread's
// start address.
void check_threads(const std::string &tool, const std::string &dir, const std::string &sound,
                   const std::string &scratch) {
    const std::string path = fixture(dir, "thread_faults_later");
    const char *started = "a thread that element 1 (child 1 of the root): its callback at 0x";
    expect_verdict(tool, "thread that faults", path, sound, scratch,
                   {started, " started, at 0x", true});
    expect_verdict(tool, "thread that faults", path, sound, scratch,
                   {started, " faulted: access violation writing 0x00000000", true});
    SetEnvironmentVariableA("GAUGEBENCH_TEST_THREAD", "sleep");
    expect_verdict(tool, "thread that runs on", path, sound, scratch,
                   {started, " still runs as the module unloads", true});
    SetEnvironmentVariableA("GAUGEBENCH_TEST_THREAD", "system");
    expect_verdict(tool, "thread at the system's Sleep", path, sound, scratch,
                   {started, " still runs as the module unloads", true});
    SetEnvironmentVariableA("GAUGEBENCH_TEST_THREAD", nullptr);
    // The host's own threads run the DLL entry as they start and end.
    const std::string entry = fixture(dir, "thread_attach_fault");
    for (const char *when : {"attach", "detach"}) {
        SetEnvironmentVariableA("GAUGEBENCH_TEST_ATTACH", when);
        expect_verdict(tool, std::string("DLL entry faults at thread ") + when, entry, sound, scratch,
                       {"the DLL entry function at 0x",
                        ", as a thread of the host starts and ends faulted: access violation "
                        "writing 0x00000000"});
    }
    SetEnvironmentVariableA("GAUGEBENCH_TEST_ATTACH", nullptr);
}

// What a module leaves registered in the process, pointing into its image
// once the image is gone, and a module that pins itself and hangs in its
// last DLL entry call, at the process's exit; the same module sound when
// that call returns.
void check_left_behind(const std::string &tool, const std::string &dir, const std::string &sound,
                       const std::string &scratch) {
    const std::string handlers = fixture(dir, "handler_left");
    expect_verdict(tool, "vectored handler left", handlers, sound, scratch,
                   {"the module's unload left its vectored exception handler at 0x", " registered",
                    true});
    SetEnvironmentVariableA("GAUGEBENCH_TEST_HANDLER", "filter");
    expect_verdict(tool, "filter left", handlers, sound, scratch,
                   {"the module's unload left its unhandled-exception filter at 0x", " in place",
                    true});
    SetEnvironmentVariableA("GAUGEBENCH_TEST_HANDLER", nullptr);
    const std::string pinned = fixture(dir, "pins_itself");
    expect_verdict(tool, "pinned, hangs at exit", pinned, sound, scratch,
                   {"the DLL entry function at 0x", ", as the process exits did not return within 1 s",
                    true, true});
    SetEnvironmentVariableA("GAUGEBENCH_TEST_PIN", "quiet");
    const ToolResult r = run_tool(tool, {"check", pinned, sound});
    check(r.exit_code == 0 && holds(r.out, pinned + ": ok\n") && holds(r.out, sound + ": ok\n"),
          "pinned, quiet at exit: exit %lu:\n%s%s", r.exit_code, r.out.c_str(), r.err.c_str());
    SetEnvironmentVariableA("GAUGEBENCH_TEST_PIN", nullptr);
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
    check_cpu_state(tool, dir, sound, scratch);
    check_threads(tool, dir, sound, scratch);
    check_left_behind(tool, dir, sound, scratch);
    return check_summary("module_stay_test");
}
