// The files a user names, on the command line or in a panel file: read
// whole, checked as module files, written whole. Paths are UTF-8, as the
// user wrote them, and reach Windows through its wide calls. Each failure
// has one wording, whatever the command, naming the path as written:
//   PATH: cannot read the file: there is no such file
//   PATH: cannot read the file: it is a folder
//   PATH: cannot read the file: <the system's own words, e.g. Access denied>
//   PATH: not a Windows module (no MZ and PE header)
//   PATH: cannot write the file: <the system's own words, e.g. Path not found>
//   PATH: cannot make the folder: <why>
// (A name Windows keeps for a device is refused before: device_names.h.)
// The tool gives exit code 2 for each.
#pragma once

#include <windows.h>

#include <stddef.h>

#include <string>

namespace gaugebench {

// The path as the wide Windows calls take it: full, a relative one taken
// against the folder the program started in (start_folder.h).
std::wstring system_path(const std::string &path);

// The system's own words for a Windows error code ("Path not found"),
// without the closing stop; "Windows error N" when it has none.
std::string system_words(DWORD error);

// True if the path names a file (not a folder) that exists.
bool file_exists(const std::string &path);

// The whole file; false with why (one of the wordings above).
bool read_file(const std::string &path, std::string &bytes, std::string &why);

// A file that can be read and starts as every Windows module does: an MZ
// header whose e_lfanew leads to a PE signature. False with why.
bool check_module_file(const std::string &path, std::string &why);

// Makes the folder and any folders above it that are missing; true if it is
// there (made or found) and empty, else false with why:
//   PATH: cannot make the folder: it is a file
//   PATH: cannot make the folder: it is not empty
//   PATH: cannot make the folder: <the system's own words>
bool make_empty_folder(const std::string &path, std::string &why);

// Writes the file whole, replacing what was there; false with why.
bool write_file(const std::string &path, const void *data, size_t size, std::string &why);

} // namespace gaugebench
