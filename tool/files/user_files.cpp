#include "user_files.h"

#include <string.h>

#include "module_layout.h"
#include "start_folder.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

std::string cannot_read(const std::string &path, const std::string &reason) {
    return path + ": cannot read the file: " + reason;
}

// Why a path cannot be opened for reading, in the wordings of user_files.h;
// empty if it names a file.
std::string read_problem(const std::string &path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return cannot_read(path, "there is no such file");
        return cannot_read(path, system_words(error));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return cannot_read(path, "it is a folder");
    return "";
}

HANDLE open_for_reading(const std::string &path, std::string &why) {
    why = read_problem(path);
    if (!why.empty())
        return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        why = cannot_read(path, system_words(GetLastError()));
    return file;
}

// Reads exactly size bytes at offset; false if the file is shorter.
bool read_at(HANDLE file, DWORD offset, void *out, DWORD size) {
    if (SetFilePointer(file, LONG(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD got = 0;
    return ReadFile(file, out, size, &got, nullptr) && got == size;
}

} // namespace

std::wstring system_path(const std::string &path) { return absolute_path(widen(path)); }

std::string system_words(DWORD error) {
    wchar_t *words = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<LPWSTR>(&words), 0,
                                        nullptr);
    std::string said = length && words ? narrow(std::wstring(words, length)) : "";
    if (words)
        LocalFree(words);
    while (!said.empty() && strchr("\r\n. ", said.back()))
        said.pop_back();
    return said.empty() ? "Windows error " + std::to_string(error) : said;
}

bool file_exists(const std::string &path) { return read_problem(path).empty(); }

bool read_file(const std::string &path, std::string &bytes, std::string &why) {
    HANDLE file = open_for_reading(path, why);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes.clear();
    char chunk[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0)
        bytes.append(chunk, got);
    if (!ok)
        why = cannot_read(path, system_words(GetLastError()));
    CloseHandle(file);
    return ok;
}

bool check_module_file(const std::string &path, std::string &why) {
    HANDLE file = open_for_reading(path, why);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool module =
        read_module_layout([&](uint64_t offset, void *out, size_t size) {
            return offset + size <= MAXDWORD && read_at(file, DWORD(offset), out, DWORD(size));
        }, true).verdict == ModuleLayout::whole;
    CloseHandle(file);
    if (!module)
        why = path + ": not a Windows module (no MZ and PE header)";
    return module;
}

namespace {

bool folder_has_entries(const std::wstring &folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool entries = false;
    do
        entries = entries || (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0);
    while (!entries && FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

} // namespace

bool make_empty_folder(const std::string &path, std::string &why) {
    const std::wstring folder = system_path(path);
    // Each folder on the way, from the first that is missing.
    for (size_t at = folder.find_first_of(L"\\/", 1); at != std::wstring::npos;
         at = folder.find_first_of(L"\\/", at + 1))
        if (folder[at - 1] != L':')
            CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    const bool made = CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        why = system_words(made ? GetLastError() : error);
    else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        why = "it is a file";
    else if (folder_has_entries(folder))
        why = "it is not empty";
    else
        return true;
    why = path + ": cannot make the folder: " + why;
    return false;
}

bool write_file(const std::string &path, const void *data, size_t size, std::string &why) {
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder of that name: said as reading says it, not with the
        // system's "Access denied".
        const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        why = path + ": cannot write the file: " + (folder ? "it is a folder" : system_words(error));
        return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, data, DWORD(size), &written, nullptr) && written == size;
    const DWORD error = GetLastError();
    const bool closed = CloseHandle(file);
    if (!ok || !closed) {
        why = path + ": cannot write the file: " + system_words(ok ? GetLastError() : error);
        DeleteFileW(system_path(path).c_str());
        return false;
    }
    return true;
}

} // namespace gaugebench
