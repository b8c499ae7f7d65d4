// Starting the child copy of the program, with Windows' quoting rules for its
// command line, and reading what it wrote from two inherited temporary files.
#include "child_process.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "wide_text.h"

namespace gaugebench {

namespace {

bool ended_by_itself(const ChildOutcome &outcome) {
    return !outcome.timed_out && outcome.exit_code >= child_exit_base &&
           outcome.exit_code <= child_exit_base + 2;
}

// The command-line quoting that the C run-time's argument parser undoes.
std::string quoted(const std::string &arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

HANDLE temporary_file() {
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, dir) || !GetTempFileNameW(dir, L"gb", 0, path))
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                       nullptr);
}

std::string read_all(HANDLE file) {
    std::string text;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    return text;
}

} // namespace

bool run_child(const Arguments &args, bool capture, DWORD limit_ms, ChildOutcome &outcome,
               std::string &why) {
    wchar_t program[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, program, MAX_PATH)) {
        why = "cannot find the tool's own program file";
        return false;
    }
    std::string line = quoted(narrow(program)) + " " + child_sub_command;
    for (const std::string &arg : args)
        line += " " + quoted(arg);

    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = INVALID_HANDLE_VALUE, err = INVALID_HANDLE_VALUE;
    if (capture) {
        out = temporary_file();
        err = temporary_file();
        if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
            why = "cannot create a temporary file for the child's output";
            return false;
        }
        start.hStdOutput = out;
        start.hStdError = err;
    } else {
        fflush(stdout);
        fflush(stderr);
        start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0,
                                        sizeof(CallNote), nullptr);
    auto *note = mapping ? static_cast<CallNote *>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0,
                                                                 sizeof(CallNote)))
                         : nullptr;
    char handle_text[32];
    snprintf(handle_text, sizeof handle_text, "%lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(mapping)));
    SetEnvironmentVariableA(call_note_variable, note ? handle_text : nullptr);
    PROCESS_INFORMATION child = {};
    std::wstring wide_line = widen(line);
    const BOOL started = CreateProcessW(program, wide_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &child);
    if (!started) {
        why = "cannot start the child process: Windows error " + std::to_string(GetLastError());
    } else {
        CloseHandle(child.hThread);
        if (WaitForSingleObject(child.hProcess, limit_ms ? limit_ms : INFINITE) == WAIT_TIMEOUT) {
            TerminateProcess(child.hProcess, 1);
            WaitForSingleObject(child.hProcess, INFINITE);
            outcome.timed_out = true;
        }
        GetExitCodeProcess(child.hProcess, &outcome.exit_code);
        CloseHandle(child.hProcess);
        if (note && note->in_call)
            outcome.last_call.assign(note->what, strnlen(note->what, sizeof note->what));
        if (capture) {
            outcome.out = read_all(out);
            outcome.err = read_all(err);
        }
    }
    if (capture) {
        CloseHandle(out);
        CloseHandle(err);
    }
    SetEnvironmentVariableA(call_note_variable, nullptr);
    if (note)
        UnmapViewOfFile(note);
    if (mapping)
        CloseHandle(mapping);
    return started;
}

std::string unreported_end(const std::string &file, const ChildOutcome &outcome, DWORD limit_ms) {
    char text[768];
    const std::string call = outcome.last_call.empty() ? "the module's code" : outcome.last_call;
    if (outcome.timed_out)
        snprintf(text, sizeof text, "%s: %s did not let the tool finish within %lu s",
                 file.c_str(), call.c_str(), static_cast<unsigned long>(limit_ms / 1000));
    else if (ended_by_itself(outcome))
        return "";
    else if (outcome.exit_code >= 0x80000000u)
        snprintf(text, sizeof text, "%s: %s ended the process: exception 0x%08lX",
                 file.c_str(), call.c_str(), static_cast<unsigned long>(outcome.exit_code));
    else
        snprintf(text, sizeof text, "%s: %s ended the process without a report (exit code %lu)",
                 file.c_str(), call.c_str(), static_cast<unsigned long>(outcome.exit_code));
    return text;
}

int exit_code_of(const ChildOutcome &outcome) {
    return ended_by_itself(outcome) ? static_cast<int>(outcome.exit_code - child_exit_base)
                                    : exit_check_failed;
}

} // namespace gaugebench
