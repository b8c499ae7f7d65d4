#include "private_copy.h"

#include <windows.h>

#include <map>
#include <vector>

#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// Beside each process's folder: the file it holds open while it lives.
const wchar_t lock_suffix[] = L".lock";

std::wstring copies_root() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    std::wstring root = length && length <= MAX_PATH ? std::wstring(temp, length) : L".\\";
    if (root.back() != L'\\')
        root += L'\\';
    return root + L"gaugebench-copies";
}

// Removes a folder and everything in it; false if anything stays.
bool remove_tree(const std::wstring &folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    bool all = true;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring inside = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                all = remove_tree(inside) && all;
            else
                all = DeleteFileW(inside.c_str()) && all;
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(folder.c_str()) && all;
}

// The folders of processes that have ended: their lock file can be deleted
// (or is gone), since no live process holds it open. A process makes its
// lock before its folder, so a folder without a lock is one whose process
// has ended; a lock without a folder is one whose process ended between the
// two.
void remove_left_behind(const std::wstring &root, const std::wstring &own) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((root + L"\\run-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> ended;
    do {
        const std::wstring name = root + L"\\" + found.cFileName;
        if (name == own || name == own + lock_suffix)
            continue;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW(name.c_str());  // a lock: refused while its process holds it
            continue;
        }
        if (DeleteFileW((name + lock_suffix).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
            ended.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring &folder : ended)
        remove_tree(folder);
}

// This process's folder, made with the first copy and removed at its end.
class CopyFolder {
public:
    ~CopyFolder() {
        if (lock_ != INVALID_HANDLE_VALUE) {
            remove_tree(folder_);
            CloseHandle(lock_);
            DeleteFileW((folder_ + lock_suffix).c_str());
        }
        // The root stays: another process may be making its folder in it.
        if (!root_.empty())
            remove_left_behind(root_, folder_);
    }

    // False with why if the folder cannot be made.
    bool ready(std::string &why) {
        if (lock_ != INVALID_HANDLE_VALUE)
            return true;
        root_ = copies_root();
        CreateDirectoryW(root_.c_str(), nullptr);
        folder_ = root_ + L"\\run-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount());
        remove_left_behind(root_, folder_);
        lock_ = CreateFileW((folder_ + lock_suffix).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (lock_ == INVALID_HANDLE_VALUE ||
            (!CreateDirectoryW(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)) {
            why = "cannot make the folder of private copies " + narrow(folder_) + ": " +
                  system_words(GetLastError());
            return false;
        }
        return true;
    }

    // A new, empty subfolder for the next copy.
    std::wstring next_place() {
        const std::wstring place = folder_ + L"\\" + std::to_wstring(++copies_);
        CreateDirectoryW(place.c_str(), nullptr);
        return place;
    }

private:
    std::wstring root_, folder_;
    HANDLE lock_ = INVALID_HANDLE_VALUE;
    int copies_ = 0;
};

CopyFolder folder;

// What a copy was made of: the file's size and write time then.
struct Copied {
    ULONGLONG size = 0;
    FILETIME written = {};
    std::string copy;
};
std::map<std::wstring, Copied> copies;

std::wstring full_path(const std::wstring &path) {
    wchar_t full[32768];
    const DWORD length = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    return length && length < 32768 ? std::wstring(full, length) : path;
}

std::wstring file_name(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

bool private_copy(const std::string &path, std::string &copy, std::string &why) {
    const std::wstring source = full_path(system_path(path));
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &facts)) {
        why = "cannot read the file: " + system_words(GetLastError());
        return false;
    }
    const ULONGLONG size = ULONGLONG(facts.nFileSizeHigh) << 32 | facts.nFileSizeLow;
    auto known = copies.find(source);
    if (known != copies.end() && known->second.size == size &&
        CompareFileTime(&known->second.written, &facts.ftLastWriteTime) == 0) {
        copy = known->second.copy;
        return true;
    }
    if (!folder.ready(why))
        return false;
    const std::wstring target = folder.next_place() + L"\\" + file_name(source);
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
        why = "cannot make a private copy of it in " + narrow(target) + ": " +
              system_words(GetLastError());
        return false;
    }
    copy = narrow(target);
    copies[source] = {size, facts.ftLastWriteTime, copy};
    return true;
}

} // namespace gaugebench
