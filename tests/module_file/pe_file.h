// A module file read from disk as it lies there, before the loader has
// touched it, with its contents reached by relative virtual address.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <span>
#include <string>
#include <vector>

class PeFile {
public:
    // Reads the file and finds its headers. False, with error() saying why,
    // if it cannot be read or is no 32-bit PE image.
    bool read(const char *path);
    const std::string &error() const { return error_; }

    const IMAGE_NT_HEADERS32 &nt() const { return *nt_; }
    std::span<const IMAGE_SECTION_HEADER> sections() const { return sections_; }
    const IMAGE_DATA_DIRECTORY &directory(int index) const {
        return nt_->OptionalHeader.DataDirectory[index];
    }

    // The section whose image range holds rva, or null.
    const IMAGE_SECTION_HEADER *section_of(DWORD rva) const;
    // The size bytes at rva, or null unless all of them lie in the file.
    const uint8_t *bytes_at(DWORD rva, size_t size) const;
    template <class T> const T *at(DWORD rva, size_t count = 1) const {
        return reinterpret_cast<const T *>(bytes_at(rva, sizeof(T) * count));
    }
    // The NUL-terminated text at rva, or null unless it ends inside the file.
    const char *string_at(DWORD rva) const;

private:
    // The file's bytes from rva to the end of the part (headers or section
    // data) that holds it; empty if rva maps to no byte of the file.
    std::span<const uint8_t> tail_at(DWORD rva) const;

    std::vector<uint8_t> bytes_;
    const IMAGE_NT_HEADERS32 *nt_ = nullptr;
    std::span<const IMAGE_SECTION_HEADER> sections_;
    std::string error_;
};
