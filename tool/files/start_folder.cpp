#include "start_folder.h"

#include <windows.h>

namespace gaugebench {

namespace {

std::wstring kept_folder;
bool folder_kept = false;

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool has_drive(const std::wstring &path) {
    return path.size() >= 2 && path[1] == L':' &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// The system's own resolution of a path that no longer depends on the
// current folder ("." and "..", "/" to "\").
std::wstring full_form(const std::wstring &path) {
    std::wstring full(32768, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    return full;
}

} // namespace

void keep_start_folder() {
    if (folder_kept)
        return;
    folder_kept = true;
    std::wstring folder(32768, L'\0');
    const DWORD length = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
    folder.resize(length < folder.size() ? length : 0);
    while (folder.size() > 3 && is_separator(folder.back()))
        folder.pop_back();
    kept_folder = folder;
}

const std::wstring &start_folder() {
    keep_start_folder();
    return kept_folder;
}

std::wstring absolute_path(const std::wstring &path) {
    if (path.empty())
        return path;
    const std::wstring &start = start_folder();
    const bool unc = path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]);
    if (unc || (has_drive(path) && path.size() >= 3 && is_separator(path[2])))
        return full_form(path);
    if (has_drive(path)) // "C:x": on that drive's own current folder, as the system takes it
        return full_form(path);
    if (start.empty())
        return full_form(path);
    if (is_separator(path[0]))
        return full_form((has_drive(start) ? start.substr(0, 2) : std::wstring()) + path);
    return full_form(start + (is_separator(start.back()) ? L"" : L"\\") + path);
}

} // namespace gaugebench
