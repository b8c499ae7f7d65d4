#include "file_watch.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "user_files.h"

namespace gaugebench {

FileStamp file_stamp(const std::string &path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FileStamp stamp;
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
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool module_file_is_whole(const std::string &path, std::string &why) {
    std::string bytes;
    if (!read_file(path, bytes, why))
        return false;
    auto ends = [&](const char *what, uint64_t end) {
        if (end <= bytes.size())
            return false;
        why = path + ": the file ends at byte " + std::to_string(bytes.size()) + ", " + what +
              " runs to byte " + std::to_string(end);
        return true;
    };
    const std::string not_module = path + ": not a Windows module (no MZ and PE header)";
    IMAGE_DOS_HEADER dos;
    if (ends("its first header", sizeof dos))
        return false;
    memcpy(&dos, bytes.data(), sizeof dos);
    const uint64_t nt_at = uint64_t(uint32_t(dos.e_lfanew));
    if (dos.e_magic != IMAGE_DOS_SIGNATURE) {
        why = not_module;
        return false;
    }
    if (ends("its PE header", nt_at + sizeof(IMAGE_NT_HEADERS32)))
        return false;
    IMAGE_NT_HEADERS32 nt;
    memcpy(&nt, bytes.data() + nt_at, sizeof nt);
    const uint64_t sections_at = nt_at + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                 nt.FileHeader.SizeOfOptionalHeader;
    const uint64_t count = nt.FileHeader.NumberOfSections;
    if (nt.Signature != IMAGE_NT_SIGNATURE) {
        why = not_module;
        return false;
    }
    if (ends("its section table", sections_at + count * sizeof(IMAGE_SECTION_HEADER)) ||
        ends("its headers", nt.OptionalHeader.SizeOfHeaders))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        IMAGE_SECTION_HEADER section;
        memcpy(&section, bytes.data() + sections_at + i * sizeof section, sizeof section);
        const std::string name(reinterpret_cast<const char *>(section.Name),
                               strnlen(reinterpret_cast<const char *>(section.Name), 8));
        if (section.SizeOfRawData &&
            ends(("its section " + name).c_str(),
                 uint64_t(section.PointerToRawData) + section.SizeOfRawData))
            return false;
    }
    return true;
}

bool FileWatch::settled_change() {
    const FileStamp now = file_stamp(path_);
    const bool steady = now == seen_;
    seen_ = now;
    if (now == taken_) {
        changed_at_ = 0;
        return false;
    }
    if (!changed_at_)
        changed_at_ = GetTickCount() | 1;
    return steady && now.exists;
}

DWORD FileWatch::changing_for() const { return changed_at_ ? GetTickCount() - changed_at_ : 0; }

} // namespace gaugebench
