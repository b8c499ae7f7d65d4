/*
 * Tells when a file on disk has changed and whether its writer seems done. FileWatch compares the
 * file's present stamp with two it keeps: that of the last look and that of the change last taken.
 * A caller polls settled_change, may then ask file_opens_unshared or module_file_is_whole, and
 * ends the change with take.
 */
#include "file_watch.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "module_layout.h"
#include "user_files.h"

namespace gaugebench {

FileStamp file_stamp(const std::string &path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FileStamp stamp;
    // A missing file, a folder and a failed query give the same empty stamp, so they compare
    // equal.
    if (!GetFileAttributesExW(system_path(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return stamp;
    stamp.exists = true;
    stamp.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.written = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

std::string stamp_time(const FileStamp &stamp) {
    FILETIME utc = {DWORD(stamp.written), DWORD(stamp.written >> 32)}, local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return "?";
    char text[16];
    snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(time.wHour), unsigned(time.wMinute),
             unsigned(time.wSecond));
    return text;
}

bool file_opens_unshared(const std::string &path) {
    // Share mode 0 makes the open fail while another handle has the file open to read or write.
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool module_file_is_whole(const std::string &path, std::string &why, bool *not_module) {
    std::string bytes;
    if (!read_file(path, bytes, why))
        return false;
    const ModuleLayout layout = read_module_layout(
        [&](uint64_t offset, void *out, size_t size) {
            if (offset + size > bytes.size())
                return false;
            memcpy(out, bytes.data() + offset, size);
            return true;
        },
        false);
    // Left untouched when the file could not be read above.
    if (not_module)
        *not_module = layout.verdict == ModuleLayout::not_module;
    if (layout.verdict == ModuleLayout::not_module)
        why = path + ": not a Windows module (no MZ and PE header)";
    else if (layout.verdict == ModuleLayout::ends_early)
        why = path + ": the file ends at byte " + std::to_string(bytes.size()) + ", " + layout.part +
              (layout.section.empty() && strcmp(layout.part, "its section") != 0 ? "" : " " + layout.section) +
              " runs to byte " + std::to_string(layout.part_end);
    return layout.verdict == ModuleLayout::whole;
}

// With size 100 taken, a first look at size 150 returns false and the next look at 150 returns
// true, as does each later one until take or another change.
bool FileWatch::settled_change(bool gone_counts) {
    const FileStamp now = file_stamp(path_);
    const bool steady = now == seen_;
    seen_ = now;
    if (now == taken_) {
        changed_at_ = 0;
        return false;
    }
    // Set at the first look that differs; 0 means no change, so a tick of 0 must not be stored.
    if (!changed_at_)
        changed_at_ = GetTickCount() | 1;
    return steady && (now.exists || gone_counts);
}

DWORD FileWatch::changing_for() const { return changed_at_ ? GetTickCount() - changed_at_ : 0; }

} // namespace gaugebench
