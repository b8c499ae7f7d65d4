/*
 * Loads a whole PE file into memory and finds its parts by relative virtual address. read() must
 * succeed before the lookups are used, because tail_at() goes through nt_. The lookups by address
 * share tail_at(), which turns an address into the run of file bytes from there to the end of its
 * headers or section; bytes_at() and string_at() only decide whether that run is long enough. nt_,
 * sections_ and the pointers handed out point into bytes_, so they hold only as long as that
 * buffer does.
 */
#include "pe_file.h"

#include <stdio.h>
#include <string.h>

bool PeFile::read(const char *path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    char why[160];
    if (file == INVALID_HANDLE_VALUE) {
        snprintf(why, sizeof why, "cannot open %s: error %lu", path, GetLastError());
        error_ = why;
        return false;
    }
    DWORD size = GetFileSize(file, nullptr);
    bytes_.resize(size);
    DWORD got = 0;
    BOOL ok = size != INVALID_FILE_SIZE && ReadFile(file, bytes_.data(), size, &got, nullptr);
    CloseHandle(file);
    if (!ok || got != size) {
        snprintf(why, sizeof why, "cannot read %s: %lu of %lu bytes", path, got, size);
        error_ = why;
        return false;
    }

    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(bytes_.data());
    if (size < sizeof *dos || dos->e_magic != IMAGE_DOS_SIGNATURE) {
        error_ = "no MZ header";
        return false;
    }
    // The offset is signed, so a negative one is refused before the cast would turn it into a huge
    // size.
    if (dos->e_lfanew < 0 || size_t(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > size) {
        error_ = "the PE header lies outside the file";
        return false;
    }
    nt_ = reinterpret_cast<const IMAGE_NT_HEADERS32 *>(bytes_.data() + dos->e_lfanew);
    if (nt_->Signature != IMAGE_NT_SIGNATURE ||
        nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        snprintf(why, sizeof why, "no 32-bit PE header: signature %#lx, optional magic %#x",
                 nt_->Signature, nt_->OptionalHeader.Magic);
        error_ = why;
        return false;
    }
    // The section table starts after the optional header's declared size, not its struct size.
    // With e_lfanew 0x80 and 0xe0 bytes declared, it starts at 0x80 + 0x18 + 0xe0 = 0x178.
    size_t first = size_t(dos->e_lfanew) + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                   nt_->FileHeader.SizeOfOptionalHeader;
    size_t count = nt_->FileHeader.NumberOfSections;
    if (first + count * sizeof(IMAGE_SECTION_HEADER) > size) {
        error_ = "the section table lies outside the file";
        return false;
    }
    sections_ = {reinterpret_cast<const IMAGE_SECTION_HEADER *>(bytes_.data() + first), count};
    return true;
}

const IMAGE_SECTION_HEADER *PeFile::section_of(DWORD rva) const {
    for (const IMAGE_SECTION_HEADER &s : sections_) {
        // A virtual size of 0 falls back on the raw size.
        DWORD extent = s.Misc.VirtualSize ? s.Misc.VirtualSize : s.SizeOfRawData;
        if (rva >= s.VirtualAddress && rva - s.VirtualAddress < extent)
            return &s;
    }
    return nullptr;
}

std::span<const uint8_t> PeFile::tail_at(DWORD rva) const {
    size_t offset, limit;
    // Headers are mapped at the same offset they have in the file, so no translation is needed.
    if (rva < nt_->OptionalHeader.SizeOfHeaders) {
        offset = rva;
        limit = nt_->OptionalHeader.SizeOfHeaders;
    } else {
        const IMAGE_SECTION_HEADER *s = section_of(rva);
        if (!s)
            return {};
        // For a section at 0x2000 with 0x200 raw bytes at file offset 0x600, address 0x2010 gives
        // offset 0x610 and limit 0x800, a tail of 0x1f0 bytes.
        offset = s->PointerToRawData + (rva - s->VirtualAddress);
        limit = size_t(s->PointerToRawData) + s->SizeOfRawData;
    }
    if (limit > bytes_.size())
        limit = bytes_.size();
    // Reached for addresses in the part of a section that exists only in memory, where its virtual
    // size exceeds its raw data.
    if (offset >= limit)
        return {};
    return {bytes_.data() + offset, limit - offset};
}

const uint8_t *PeFile::bytes_at(DWORD rva, size_t size) const {
    std::span<const uint8_t> tail = tail_at(rva);
    return !tail.empty() && tail.size() >= size ? tail.data() : nullptr;
}

const char *PeFile::string_at(DWORD rva) const {
    std::span<const uint8_t> tail = tail_at(rva);
    if (tail.empty() || !memchr(tail.data(), 0, tail.size()))
        return nullptr;
    return reinterpret_cast<const char *>(tail.data());
}
