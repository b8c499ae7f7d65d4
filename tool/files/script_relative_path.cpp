#include "script_relative_path.h"

#include <windows.h>

#include <vector>

#include "start_folder.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

std::vector<std::wstring> parts_of(const std::wstring &path) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : path) {
        if (c == L'\\' || c == L'/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Windows compares file names without regard to case.
bool same_name(const std::wstring &a, const std::wstring &b) {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

std::string path_from_script(const std::string &path, const std::string &script) {
    const std::vector<std::wstring> file = parts_of(absolute_path(widen(path)));
    std::vector<std::wstring> folder = parts_of(absolute_path(widen(script)));
    if (!folder.empty())
        folder.pop_back();
    if (file.empty() || folder.empty() || !same_name(file[0], folder[0]))
        return narrow(absolute_path(widen(path)));
    size_t common = 0;
    while (common < folder.size() && common + 1 < file.size() && same_name(file[common], folder[common]))
        ++common;
    std::wstring out;
    for (size_t i = common; i < folder.size(); ++i)
        out += L"../";
    for (size_t i = common; i < file.size(); ++i)
        out += file[i] + (i + 1 < file.size() ? L"/" : L"");
    return narrow(out);
}

} // namespace gaugebench
