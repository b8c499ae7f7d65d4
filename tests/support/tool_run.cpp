/*
 * Starts programs with their output sent to temporary files, waits for them under a time limit and
 * hands back exit code, output and duration. Each run is held in a Run that goes through start()
 * and then finish() once; start() opens the two files and finish() closes them, so finish() is
 * needed even after a failed start. One function handles a single run, another keeps a bounded set
 * going and refills it as runs end. Since output goes to files and not pipes, nothing has to be
 * read while a program is still writing.
 */
#include "tool_run.h"

#include <windows.h>

#include <wchar.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

HANDLE temporary_file() {
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // With 0 as its number GetTempFileNameW picks a free name and creates the file, which is why
    // the open below uses CREATE_ALWAYS and not CREATE_NEW.
    GetTempFileNameW(dir, L"gt", 0, path);
    // TRUE makes the handle inheritable; without it the child could not use it as its standard
    // output or error.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string read_all(HANDLE file) {
    std::string text;
    // The child's inherited handle shares this handle's file position, which stands at the end of
    // what was written, so reading must first go back to the start.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    return text;
}

} // namespace

std::wstring utf16(const std::string &utf8) {
    // The length is passed explicitly, so the count includes no terminator: the two bytes of "ü"
    // give 1. Empty or unconvertible text gives 0 and an empty result.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), count);
    return wide;
}

std::string tool_command_line(const std::string &tool, const std::vector<std::string> &args) {
    return gaugebench::command_line_of(tool, args);
}

namespace {

// One run of the program, from its start until its output is read.
struct Run {
    std::string tool;
    // A null process means that the program did not start or that finish() has already closed it.
    HANDLE process = nullptr, out = nullptr, err = nullptr;
    DWORD began = 0;
    ToolResult result;
};

// The test's environment with `settings` ("NAME=value") put over it, as
// the block CreateProcessW takes; empty when there is nothing to set.
std::wstring environment_with(const std::vector<std::string> &settings) {
    if (settings.empty())
        return std::wstring();
    std::vector<std::wstring> entries;
    wchar_t *block = GetEnvironmentStringsW();
    for (const wchar_t *entry = block; *entry; entry += wcslen(entry) + 1)
        entries.emplace_back(entry);
    FreeEnvironmentStringsW(block);
    for (const std::string &setting : settings) {
        const std::wstring wide = utf16(setting);
        // The name keeps its "=", so that "PATH=x" replaces "Path=..." but leaves "PATHEXT=..."
        // alone. The comparison ignores case, as Windows does for variable names, and a later
        // setting replaces an earlier one of the same name.
        const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
        std::erase_if(entries, [&](const std::wstring &e) { return _wcsnicmp(e.c_str(), name.c_str(), name.size()) == 0; });
        entries.push_back(wide);
    }
    std::wstring out;
    for (const std::wstring &e : entries)
        out += e + L'\0';
    // Each entry ends in a NUL and one more NUL ends the block: A=1, NUL, B=2, NUL, NUL.
    return out + L'\0';
}

void start(Run &run, const std::string &tool, const std::vector<std::string> &args,
           const std::vector<std::string> &settings = {}) {
    const std::string line = tool_command_line(tool, args);
    run.tool = tool;
    run.out = temporary_file();
    run.err = temporary_file();
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = run.out;
    start.hStdError = run.err;
    PROCESS_INFORMATION child = {};
    run.began = GetTickCount();
    // The arguments are UTF-8; the program gets them in UTF-16, as from a console.
    std::wstring wide_line = utf16(line);
    std::wstring environment = environment_with(settings);
    // CreateProcessW may write into the command line, so it gets a buffer of its own. Inheritance
    // must be on for the output handles to reach the child. A null environment gives the child the
    // test's own; a UTF-16 block needs the flag.
    if (CreateProcessW(nullptr, wide_line.data(), nullptr, nullptr, TRUE,
                       environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                       environment.empty() ? nullptr : environment.data(), nullptr, &start,
                       &child)) {
        run.process = child.hProcess;
        CloseHandle(child.hThread);
    } else {
        // The process stays null, and finish() then skips the exit code, so this code and message
        // remain in the result.
        run.result.exit_code = 0xFFFFFFFF;
        run.result.err = "cannot start " + tool;
    }
}

// The milliseconds a started run has left of its limit.
DWORD time_left(const Run &run) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms.
    const DWORD spent = GetTickCount() - run.began;
    return spent < tool_run_limit_ms ? tool_run_limit_ms - spent : 0;
}

// Ends a run whose process has ended, or is ended now for outliving its
// limit (`in_time` false), and reads what it wrote.
void finish(Run &run, bool in_time) {
    if (run.process) {
        if (in_time) {
            GetExitCodeProcess(run.process, &run.result.exit_code);
        } else {
            TerminateProcess(run.process, 0xFFFFFFFF);
            // Termination is not immediate; the wait lets the process go before its output is
            // read.
            WaitForSingleObject(run.process, 5000);
            run.result.exit_code = 0xFFFFFFFF;
            run.result.err = run.tool + " did not end within " + std::to_string(tool_run_limit_ms / 1000) +
                             " s and was ended\n";
        }
        CloseHandle(run.process);
        run.process = nullptr;
    }
    run.result.seconds = (GetTickCount() - run.began) / 1000.0;
    run.result.out += read_all(run.out);
    // Appended, so that a message set earlier stands before whatever the program itself wrote.
    run.result.err += read_all(run.err);
    CloseHandle(run.out);
    CloseHandle(run.err);
}

} // namespace

ToolResult run_tool(const std::string &tool, const std::vector<std::string> &args) {
    Run run;
    start(run, tool, args);
    // Without a process there is nothing to wait for, and the run counts as in time so that the
    // start's error is kept.
    finish(run, !run.process || WaitForSingleObject(run.process, time_left(run)) == WAIT_OBJECT_0);
    return run.result;
}

std::vector<ToolResult> run_tools_together(const std::string &tool,
                                           const std::vector<std::vector<std::string>> &arg_lists,
                                           size_t at_once) {
    // An empty list of settings for each run leaves the test's environment unchanged.
    return run_tools_together(tool, arg_lists, std::vector<std::vector<std::string>>(arg_lists.size()), at_once);
}

std::vector<ToolResult> run_tools_together(const std::string &tool,
                                           const std::vector<std::vector<std::string>> &arg_lists,
                                           const std::vector<std::vector<std::string>> &environments,
                                           size_t at_once) {
    std::vector<Run> runs(arg_lists.size());
    std::vector<size_t> running;  // indexes into runs, at most at_once (and 64, the wait's limit)
    // 0 becomes 1, as the loop could otherwise start nothing and never end; 100 becomes 64.
    at_once = at_once < 1 ? 1 : at_once > MAXIMUM_WAIT_OBJECTS ? MAXIMUM_WAIT_OBJECTS : at_once;
    for (size_t next = 0; next < runs.size() || !running.empty();) {
        while (next < runs.size() && running.size() < at_once) {
            start(runs[next], tool, arg_lists[next],
                  next < environments.size() ? environments[next] : std::vector<std::string>{});
            if (runs[next].process)
                running.push_back(next);
            else
                finish(runs[next], true);
            ++next;
        }
        // Every start in this round failed, and a wait on no handles is not allowed.
        if (running.empty())
            continue;
        // Wait for the first to end, or until the soonest limit runs out.
        std::vector<HANDLE> handles;
        DWORD soonest = INFINITE;
        for (size_t i : running) {
            handles.push_back(runs[i].process);
            soonest = time_left(runs[i]) < soonest ? time_left(runs[i]) : soonest;
        }
        const DWORD woke = WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, soonest);
        // Going from the back, an erase moves only entries already visited, so running[k] still
        // matches handles[k], the index that the wait reported.
        for (size_t k = running.size(); k-- > 0;) {
            Run &run = runs[running[k]];
            // The wait names only one ended process, so the others are asked with a zero wait. A
            // timeout or failure code is far above any k and matches none.
            const bool ended = (woke >= WAIT_OBJECT_0 && woke - WAIT_OBJECT_0 == k) ||
                               WaitForSingleObject(run.process, 0) == WAIT_OBJECT_0;
            if (ended || time_left(run) == 0) {
                finish(run, ended);
                running.erase(running.begin() + long(k));
            }
        }
    }
    // Taken in the order of runs, not in the order in which they ended.
    std::vector<ToolResult> results;
    for (Run &run : runs)
        results.push_back(std::move(run.result));
    return results;
}

