#include "module_log.h"

#include "module_output.h"
#include "tool_output.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

std::wstring whole_path(const std::wstring &path) {
    wchar_t whole[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, whole, nullptr);
    return length > 0 && length < MAX_PATH * 4 ? std::wstring(whole, length) : path;
}

HANDLE open_log(const std::wstring &path) {
    return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ModuleLog::ModuleLog(const std::string &module)
    : module_(module), shown_(module + ".printed.log"), whole_(whole_path(widen(shown_))) {}

ModuleLog::~ModuleLog() {
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
}

void ModuleLog::take() {
    const PrintedText printed = take_drained_output();
    if (printed.empty() || failed_)
        return;
    if (file_ == INVALID_HANDLE_VALUE) {
        file_ = open_log(whole_);
        if (file_ == INVALID_HANDLE_VALUE) {
            // Beside the module there is no room: the temporary folder.
            wchar_t folder[MAX_PATH];
            const std::wstring name = widen(module_).substr(widen(module_).find_last_of(L"\\/") + 1);
            if (GetTempPathW(MAX_PATH, folder)) {
                whole_ = std::wstring(folder) + name + L".printed.log";
                shown_ = narrow(whole_);
                file_ = open_log(whole_);
            }
        }
        if (file_ == INVALID_HANDLE_VALUE) {
            failed_ = true;
            write_err(module_ + " printed, and no log can be written for it: " +
                      printed_lines(module_, printed));
            return;
        }
        write_err(module_ + " printed; what it prints is kept in " + shown_ + "\n");
    }
    std::string bytes = printed.kept;
    if (printed.total > printed.kept.size())
        bytes += "\n[" + std::to_string(printed.total - printed.kept.size()) +
                 " bytes more printed here, not kept]\n";
    DWORD written = 0;
    WriteFile(file_, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace gaugebench
