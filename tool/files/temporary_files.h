// The tool's temporary files, in the system's temporary folder under names
// the system makes unique (GetTempFileName, "PREFIXnnnn.tmp").
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

// A new temporary file, open for reading and writing and shared with any
// other opener, deleted when its last handle closes; inheritable by a child
// when `inheritable`. INVALID_HANDLE_VALUE when none can be made.
HANDLE open_temporary_file(const wchar_t *prefix, bool inheritable);

// The path (UTF-8) of a new, empty temporary file, for one that the caller
// writes, hands on by its name and deletes; "" when none can be made.
std::string temporary_file_path(const wchar_t *prefix);

} // namespace gaugebench
