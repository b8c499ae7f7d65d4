#include "tool_run.h"

#include <windows.h>

#include <string>

namespace {

std::string quoted(const std::string &arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    for (char c : arg)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

HANDLE temporary_file() {
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"gt", 0, path);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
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

std::wstring utf16(const std::string &utf8) {
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), count);
    return wide;
}

std::string tool_command_line(const std::string &tool, const std::vector<std::string> &args) {
    std::string line = quoted(tool);
    for (const std::string &arg : args)
        line += " " + quoted(arg);
    return line;
}

ToolResult run_tool(const std::string &tool, const std::vector<std::string> &args) {
    std::string line = tool_command_line(tool, args);
    HANDLE out = temporary_file(), err = temporary_file();
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION child = {};
    ToolResult result;
    const DWORD began = GetTickCount();
    // The arguments are UTF-8; the program gets them in UTF-16, as from a console.
    std::wstring wide_line = utf16(line);
    if (CreateProcessW(nullptr, wide_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &child)) {
        if (WaitForSingleObject(child.hProcess, tool_run_limit_ms) == WAIT_OBJECT_0) {
            GetExitCodeProcess(child.hProcess, &result.exit_code);
        } else {
            TerminateProcess(child.hProcess, 0xFFFFFFFF);
            WaitForSingleObject(child.hProcess, 5000);
            result.exit_code = 0xFFFFFFFF;
            result.err = tool + " did not end within " + std::to_string(tool_run_limit_ms / 1000) +
                         " s and was ended\n";
        }
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    } else {
        result.exit_code = 0xFFFFFFFF;
        result.err = "cannot start " + tool;
    }
    result.seconds = (GetTickCount() - began) / 1000.0;
    result.out += read_all(out);
    result.err += read_all(err);
    CloseHandle(out);
    CloseHandle(err);
    return result;
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
