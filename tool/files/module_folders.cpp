/*
 * Expands the paths a user names into an ordered list of module files. modules_in keeps a path
 * that is no folder as it stands and hands each folder to one Walk, which lists it, sorts its
 * entries with compare_names and descends into subfolders where they fall in that order. The Walk
 * remembers the identity of the folders it has met, which stops loops through links and keeps a
 * folder named twice from being listed twice.
 */
#include "module_folders.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The system's mapping works in place on a counted buffer, so the length stays the same and an
// empty name is left alone.
std::wstring upper(const std::wstring &name) {
    std::wstring up = name;
    if (!up.empty())
        CharUpperBuffW(up.data(), DWORD(up.size()));
    return up;
}

// The order without case, digit runs as numbers.
int compare_loosely(const std::wstring &a, const std::wstring &b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            // Runs are compared as text and never converted, so no length of run can overflow. For
            // "gauge2" and "gauge10" the runs are 1 and 2 digits long, and "gauge2" comes first.
            size_t end_a = i, end_b = j;
            while (end_a < a.size() && is_digit(a[end_a]))
                ++end_a;
            while (end_b < b.size() && is_digit(b[end_b]))
                ++end_b;
            // The runs without their leading zeros: the longer is the larger,
            // else the first digit that differs decides.
            while (i + 1 < end_a && a[i] == L'0')
                ++i;
            // The last digit is kept even if it is zero, so "000" becomes "0" and not an empty
            // run.
            while (j + 1 < end_b && b[j] == L'0')
                ++j;
            if (end_a - i != end_b - j)
                return end_a - i < end_b - j ? -1 : 1;
            // Both runs have the same length here, so when they are equal i and j end just past
            // them and the outer loop goes on from there.
            for (; i < end_a; ++i, ++j)
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i, ++j;
    }
    // One name is the start of the other: the shorter comes first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

// A folder's identity on its volume, the same through every link to it.
using FolderId = std::tuple<DWORD, DWORD, DWORD>;

bool folder_id(const std::wstring &path, FolderId &id) {
    // A folder can be opened only with the backup flag. Links are followed, since no flag asks for
    // the link itself, so the identity is that of the target.
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(folder, &info);
    CloseHandle(folder);
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

// A name that is only ".gau" does not count: something must stand before the extension.
bool has_module_extension(const std::wstring &name) {
    return name.size() > 4 && upper(name.substr(name.size() - 4)) == L".GAU";
}

struct Entry {
    std::wstring name;
    bool folder;
};

class Walk {
public:
    Walk(std::vector<std::string> &modules, std::vector<std::string> *notes, bool keep_unreadable)
        : modules_(modules), notes_(notes), keep_unreadable_(keep_unreadable) {}

    // The modules of one folder and its subfolders, `path` as the user sees
    // it; `passed_over` says the folder was walked already.
    bool folder(const std::string &path, char separator, std::string &why, bool &passed_over) {
        passed_over = false;
        const std::wstring full = system_path(path);
        FolderId id;
        if (folder_id(full, id)) {
            // Recorded before the entries are walked, so a link further down that leads back here
            // is found in the map.
            const auto [seen, first] = walked_.emplace(id, path);
            if (!first) {
                if (notes_)
                    notes_->push_back(path + ": note: a link to a folder walked already (" +
                                      seen->second + "), passed over");
                passed_over = true;
                return true;
            }
        }
        std::vector<Entry> entries;
        if (!list(path, full, entries, why)) {
            if (!keep_unreadable_)
                return false;
            // In its place, for the command to say why; the rest is walked.
            modules_.push_back(path);
            return true;
        }
        // Files and subfolders are sorted as one list, and a subfolder's modules are added when
        // its turn comes; the order of the result rests on this.
        std::sort(entries.begin(), entries.end(),
                  [](const Entry &a, const Entry &b) { return compare_names(a.name, b.name) < 0; });
        const bool ends_in_separator = !path.empty() && (path.back() == '/' || path.back() == '\\');
        const std::string prefix = ends_in_separator ? path : path + separator;
        for (const Entry &entry : entries) {
            const std::string below = prefix + narrow(entry.name);
            bool walked_already = false;
            // A folder whose name ends in ".gau" is walked, not listed as a module. For a
            // subfolder passed over, the note is enough, so walked_already is not looked at.
            if (entry.folder) {
                if (!folder(below, separator, why, walked_already))
                    return false;
            } else if (has_module_extension(entry.name)) {
                modules_.push_back(below);
            }
        }
        return true;
    }

    static bool list(const std::string &path, const std::wstring &full, std::vector<Entry> &entries,
                     std::string &why) {
        WIN32_FIND_DATAW found;
        // A path that ends in a backslash takes only the star: "C:\" becomes "C:\*".
        const std::wstring pattern =
            full + (full.empty() || full.back() == L'\\' ? L"*" : L"\\*");
        HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES)
                return true; // an empty folder (a drive's root has no "." entry)
            why = path + ": cannot read the folder: " + system_words(error);
            return false;
        }
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileW(search, &found));
        // FindNextFileW returns false both at the end and on an error, and only the error code
        // tells them apart. It is read before FindClose, which could change it.
        const DWORD error = GetLastError();
        FindClose(search);
        if (error != ERROR_NO_MORE_FILES) {
            why = path + ": cannot read the folder: " + system_words(error);
            return false;
        }
        return true;
    }

private:
    std::vector<std::string> &modules_;
    std::vector<std::string> *notes_;
    bool keep_unreadable_;
    std::map<FolderId, std::string> walked_;
};

} // namespace

int compare_names(const std::wstring &a, const std::wstring &b) {
    // "a01" and "a1" are equal in the loose order, so the exact comparison decides and puts "a01"
    // first. Only identical names give 0, which keeps the sort order definite.
    if (const int loose = compare_loosely(upper(a), upper(b)))
        return loose;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

bool is_folder(const std::string &path) {
    // The failure value has every bit set, the folder bit too, so it must be ruled out first.
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folder_listable(const std::string &path, std::string &why) {
    std::vector<Entry> entries;
    // Tries this one folder, not those below it, and throws the entries away.
    return Walk::list(path, system_path(path), entries, why);
}

bool modules_in(const std::vector<std::string> &paths, std::vector<std::string> &modules,
                std::string &why, std::vector<std::string> *notes, bool keep_unreadable) {
    modules.clear();
    // One Walk serves all the paths, so its record of folders met carries over from one to the
    // next.
    Walk walk(modules, notes, keep_unreadable);
    for (const std::string &path : paths) {
        if (!is_folder(path)) {
            modules.push_back(path);
            continue;
        }
        const size_t before = modules.size();
        // "D:\Gauges" is joined with "\", while "Gauges" and a path with both kinds of slash get
        // "/".
        const bool only_backslashes =
            path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
        bool passed_over = false;
        if (!walk.folder(path, only_backslashes ? '\\' : '/', why, passed_over))
            return false;
        // The list did not grow, so the folder holds no module and is kept itself. One passed over
        // is left out, because its modules were dealt with when it was first met.
        if (modules.size() == before && !passed_over)
            modules.push_back(path);
    }
    return true;
}

} // namespace gaugebench
