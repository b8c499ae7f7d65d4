#include "shown_paths.h"

#include <windows.h>

#include <algorithm>

#include "start_folder.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// The caller's folder in its own (Linux) form, as the launcher hands it
// over; empty when the program was started otherwise.
std::string caller_folder() {
    wchar_t folder[4096];
    const DWORD length = GetEnvironmentVariableW(L"GAUGEBENCH_CALLER_FOLDER", folder, 4096);
    return length > 0 && length < 4096 ? narrow(std::wstring(folder, length)) : "";
}

// The folder the program started in, which a module cannot change.
std::string current_folder() { return narrow(start_folder()); }

// True if `path` lies under `folder` (both full Windows paths, any case);
// `rest` is what follows the folder's separator.
bool lies_under(const std::string &path, std::string folder, std::string &rest) {
    if (folder.empty())
        return false;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    if (path.size() <= folder.size())
        return false;
    std::wstring head = widen(path.substr(0, folder.size())), base = widen(folder);
    std::replace(head.begin(), head.end(), L'/', L'\\');
    std::replace(base.begin(), base.end(), L'/', L'\\');
    if (CompareStringOrdinal(head.c_str(), int(head.size()), base.c_str(), int(base.size()), TRUE) !=
        CSTR_EQUAL)
        return false;
    rest = path.substr(folder.size());
    return true;
}

} // namespace

std::string shown_path(const std::string &path) {
    const bool linux_caller = !caller_folder().empty();
    std::string shown = path, rest;
    if (lies_under(path, current_folder(), rest))
        shown = rest;
    else if (linux_caller && lies_under(path, "Z:\\", rest))
        shown = "/" + rest;   // wine's drive Z: is the whole Linux tree
    else
        return path;
    if (linux_caller)
        std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

} // namespace gaugebench
