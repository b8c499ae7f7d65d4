#include "module_layout.h"

#include <windows.h>

#include <string.h>

namespace gaugebench {

ModuleLayout read_module_layout(const FileBytesReader &read, bool signatures_only) {
    ModuleLayout layout;
    auto ends = [&](const char *part, uint64_t offset, void *out, size_t size) {
        if (read(offset, out, size))
            return false;
        layout.verdict = ModuleLayout::ends_early;
        layout.part = part;
        layout.part_end = offset + size;
        return true;
    };
    // Bytes that are there and are not a module's signature make no module
    // however much more is written: a file of text, not a module cut short.
    uint16_t magic = 0;
    if (read(0, &magic, sizeof magic) && magic != IMAGE_DOS_SIGNATURE) {
        layout.verdict = ModuleLayout::not_module;
        return layout;
    }
    IMAGE_DOS_HEADER dos;
    if (ends("its first header", 0, &dos, sizeof dos))
        return layout;
    if (dos.e_magic != IMAGE_DOS_SIGNATURE) {
        layout.verdict = ModuleLayout::not_module;
        return layout;
    }
    const uint64_t nt_at = uint64_t(uint32_t(dos.e_lfanew));
    DWORD signature = 0;
    if (read(nt_at, &signature, sizeof signature) && signature != IMAGE_NT_SIGNATURE) {
        layout.verdict = ModuleLayout::not_module;
        return layout;
    }
    IMAGE_NT_HEADERS32 nt;
    if (ends("its PE header", nt_at, &nt, signatures_only ? sizeof nt.Signature : sizeof nt))
        return layout;
    if (nt.Signature != IMAGE_NT_SIGNATURE) {
        layout.verdict = ModuleLayout::not_module;
        return layout;
    }
    if (signatures_only)
        return layout;
    const uint64_t sections_at = nt_at + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                 nt.FileHeader.SizeOfOptionalHeader;
    const uint64_t count = nt.FileHeader.NumberOfSections;
    // The table is read a section at a time below; its end and the headers'
    // end are asked for first, so that a short file names them.
    uint8_t last = 0;
    const uint64_t table_end = sections_at + count * sizeof(IMAGE_SECTION_HEADER);
    if ((table_end && ends("its section table", table_end - 1, &last, 1)) ||
        (nt.OptionalHeader.SizeOfHeaders &&
         ends("its headers", uint64_t(nt.OptionalHeader.SizeOfHeaders) - 1, &last, 1)))
        return layout;
    for (uint64_t i = 0; i < count; ++i) {
        IMAGE_SECTION_HEADER section;
        read(sections_at + i * sizeof section, &section, sizeof section);
        const uint64_t end = uint64_t(section.PointerToRawData) + section.SizeOfRawData;
        if (section.SizeOfRawData && ends("its section", end - 1, &last, 1)) {
            layout.section.assign(reinterpret_cast<const char *>(section.Name),
                                  strnlen(reinterpret_cast<const char *>(section.Name), 8));
            return layout;
        }
    }
    return layout;
}

} // namespace gaugebench
