// What the tool says of modules that break a rule outside the dry install,
// handle their own exceptions, end their own process or hang where their
// child's watchdog cannot report; that no child outlives the tool; and that
// a readout's text flags reach DrawText only as far as they draw.
// Usage: child_isolation_test <gaugebench.exe> <faulty modules dir> <scratch dir>
#include <windows.h>

#include <tlhelp32.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

std::string fixture(const std::string &dir, const char *name) {
    return dir + "/fault." + name + ".gau";
}

// The one line of `text` that starts with "PATH: ", or why there is not
// exactly one.
bool one_line_for(const std::string &text, const std::string &path, std::string &line) {
    int found = 0;
    for (const std::string &l : lines_of(text))
        if (l.rfind(path + ": ", 0) == 0) {
            line = l.substr(path.size() + 2);
            ++found;
        }
    return found == 1;
}

bool file_exists(const std::string &path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The processes whose parent is `parent`.
std::vector<DWORD> children_of(DWORD parent) {
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent)
            found.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

// Ends what a failed case left behind, so that the test leaves nothing.
void end_processes(const std::vector<DWORD> &pids) {
    for (DWORD pid : pids)
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
}

// A rule broken in a routine that only the life cycle reaches: check and draw
// both fail the module with the report that names the routine.
void check_forbidden_calls(const std::string &tool, const std::string &dir,
                           const std::string &scratch) {
    struct Case {
        const char *module;
        const char *routine;
    };
    const Case cases[] = {{"forbidden_in_draw", "GaugeHeader.draw at 0x"},
                          {"forbidden_in_update", "GaugeHeader.update at 0x"}};
    const std::string said = " called PanelServices entry 30, which no module may call";
    for (const Case &c : cases) {
        const std::string path = fixture(dir, c.module);
        const ToolResult checked = run_tool(tool, {"check", path});
        std::string line;
        check(checked.exit_code == 1 && one_line_for(checked.out, path, line) &&
                  line.rfind(c.routine, 0) == 0 && holds(line, said),
              "%s: check exits %lu with: %s", c.module, checked.exit_code, checked.out.c_str());
        const std::string picture = scratch + "/" + c.module + ".png";
        DeleteFileA(picture.c_str());
        const ToolResult drawn = run_tool(tool, {"draw", path, "-o", picture});
        check(drawn.exit_code == 1 && one_line_for(drawn.err, path, line) &&
                  line.rfind(c.routine, 0) == 0 && holds(line, said) && !file_exists(picture),
              "%s: draw exits %lu, %s a picture, with: %s", c.module, drawn.exit_code,
              file_exists(picture) ? "writes" : "writes no", drawn.err.c_str());
    }
}

// Modules that take their own exceptions under frames of their own are
// sound, in the child and in the tool's own process alike.
void check_own_exceptions(const std::string &tool, const std::string &dir) {
    struct Case {
        const char *module;
        const char *answer;
    };
    const Case cases[] = {{"handles_own_fault", "text \"ok\" for 0"},
                          {"raises_own_exception", "index -1 for 0, 0 for 1"}};
    for (const Case &c : cases)
        for (bool in_process : {false, true}) {
            const std::string path = fixture(dir, c.module);
            std::vector<std::string> args = {"check", path};
            if (in_process)
                args.push_back("--in-process");
            const ToolResult r = run_tool(tool, args);
            check(r.exit_code == 0 && holds(r.out, path + ": ok\n") && holds(r.out, c.answer),
                  "%s%s: exit code %lu, report:\n%s%s", c.module, in_process ? " in process" : "",
                  r.exit_code, r.out.c_str(), r.err.c_str());
        }
}

// A lamp that prints "PATH: ok" on both streams and ends its process, with
// each way and each exit code, passes under no command.
void check_ended_processes(const std::string &tool, const std::string &dir,
                           const std::string &scratch) {
    const std::string path = fixture(dir, "ends_process");
    struct Case {
        const char *how;
        const char *code;
        const char *said;
    };
    const Case cases[] = {
        {"exit", "0", " ended the process with exit code 0 (0x0)"},
        {"exit", "0x100", " ended the process with exit code 256 (0x100)"},
        {"terminate", "0", " ended the process with exit code 0 (0x0)"},
        {"terminate", "0x100", " ended the process with exit code 256 (0x100)"},
    };
    SetEnvironmentVariableA("GAUGEBENCH_TEST_LINE", (path + ": ok").c_str());
    const std::string call = "element 1 (child 1 of the root): its callback at 0x";
    for (const Case &c : cases) {
        SetEnvironmentVariableA("GAUGEBENCH_TEST_HOW", c.how);
        SetEnvironmentVariableA("GAUGEBENCH_TEST_EXIT", c.code);
        const ToolResult checked = run_tool(tool, {"check", path});
        std::string line;
        check(checked.exit_code == 1 && one_line_for(checked.out, path, line) &&
                  line.rfind(call, 0) == 0 && holds(line, c.said),
              "%s %s: check exits %lu with:\n%s", c.how, c.code, checked.exit_code,
              checked.out.c_str());
        const ToolResult drawn = run_tool(tool, {"draw", path, "-o", scratch + "/ends.png"});
        check(drawn.exit_code == 1 && holds(drawn.err, path + ": " + call) && holds(drawn.err, c.said),
              "%s %s: draw exits %lu with: %s", c.how, c.code, drawn.exit_code, drawn.err.c_str());
    }
    for (const char *name : {"GAUGEBENCH_TEST_LINE", "GAUGEBENCH_TEST_HOW", "GAUGEBENCH_TEST_EXIT"})
        SetEnvironmentVariableA(name, nullptr);
}

// The tool, killed while its child is inside a call that does not return,
// takes the child with it, well before the child's watchdog (5 s) could end
// it.
void check_killed_tool(const std::string &tool, const std::string &dir) {
    const std::string line = tool_command_line(tool, {"check", fixture(dir, "readout_loops")});
    std::wstring wide_line = utf16(line);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION launched = {};
    if (!check(CreateProcessW(nullptr, wide_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &start, &launched),
               "cannot start %s", line.c_str()))
        return;
    CloseHandle(launched.hThread);
    std::vector<DWORD> children;
    for (int wait = 0; wait < 100 && children.empty(); ++wait) {
        Sleep(100);
        children = children_of(launched.dwProcessId);
    }
    if (check(!children.empty(), "the tool started no child within 10 s")) {
        Sleep(1500); // the child is in the formatter's endless loop by now
        TerminateProcess(launched.hProcess, 9);
        WaitForSingleObject(launched.hProcess, 5000);
        Sleep(2000);
        std::vector<DWORD> left;
        for (DWORD pid : children)
            if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid)) {
                if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
                    left.push_back(pid);
                CloseHandle(process);
            }
        check(left.empty(), "%u children still run 2 s after the tool was killed", unsigned(left.size()));
        end_processes(left);
    }
    CloseHandle(launched.hProcess);
}

// A callback that stops every other thread of its process, the child's
// watchdog too, and never returns: the tool ends the child once the call
// has overrun the time limit, reports the call and exits with 1.
void check_blocked_watchdog(const std::string &tool, const std::string &dir) {
    const std::string path = fixture(dir, "watchdog_blocked");
    const ToolResult r = run_tool(tool, {"check", "--time-limit", "1", path});
    std::string line;
    check(r.exit_code == 1 && one_line_for(r.out, path, line) &&
              line.rfind("element 1 (child 1 of the root): its callback at 0x", 0) == 0 &&
              holds(line, " did not return within 1 s"),
          "blocked watchdog: exit code %lu after %.1f s, report:\n%s", r.exit_code, r.seconds,
          r.out.c_str());
    check(r.seconds < 20, "blocked watchdog: the tool took %.1f s to end its child", r.seconds);
}

// Text flags that ask DrawText to measure only and to write into the text:
// the readout's text is drawn all the same, in its colour.
void check_measuring_flags(const std::string &tool, const std::string &dir,
                           const std::string &scratch) {
    const std::string picture = scratch + "/measuring_flags.png";
    const ToolResult r = run_tool(tool, {"draw", fixture(dir, "measuring_flags"), "-o", picture});
    PngPixels png;
    std::string why;
    if (!check(r.exit_code == 0 && read_png(picture, png, why), "measuring flags: draw exits %lu: %s%s",
               r.exit_code, r.err.c_str(), why.c_str()))
        return;
    const uint32_t fore = 0x3FDFDF; // the readout's fore_colour 0x00DFDF3F as red, green, blue
    size_t text_pixels = 0;
    for (uint32_t pixel : png.pixels)
        text_pixels += pixel == fore;
    check(text_pixels > 0, "measuring flags: no pixel of the readout's text is drawn");
    // The report writes a flag word as the tool writes every id: 0x, upper-case digits.
    const ToolResult report = run_tool(tool, {"check", fixture(dir, "measuring_flags")});
    check(report.exit_code == 0 && report.out.find(", text flags 0x18C25\n") != std::string::npos,
          "measuring flags: check exits %lu, no \"text flags 0x18C25\" in:\n%s", report.exit_code,
          report.out.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: child_isolation_test <gaugebench.exe> <faulty modules dir> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2], scratch = argv[3];
    CreateDirectoryA(scratch.c_str(), nullptr);
    check_forbidden_calls(tool, dir, scratch);
    check_own_exceptions(tool, dir);
    check_ended_processes(tool, dir, scratch);
    check_killed_tool(tool, dir);
    check_blocked_watchdog(tool, dir);
    check_measuring_flags(tool, dir, scratch);
    return check_summary("child_isolation_test");
}
