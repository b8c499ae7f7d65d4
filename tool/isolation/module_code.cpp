// The section table of a loaded module, read from its own mapped headers.
#include "module_code.h"

#include <stddef.h>
#include <stdint.h>

namespace gaugebench {

namespace {

const IMAGE_NT_HEADERS32 *headers(HMODULE module) {
    const auto *base = reinterpret_cast<const uint8_t *>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS32 *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
}

} // namespace

bool in_module_image(HMODULE module, const void *p, size_t size) {
    if (!module)
        return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(module);
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const size_t image = headers(module)->OptionalHeader.SizeOfImage;
    return at >= start && size <= image && at - start <= image - size;
}

bool in_module_code(HMODULE module, const void *code) {
    if (!module)
        return false;
    const IMAGE_NT_HEADERS32 *nt = headers(module);
    if (!in_module_image(module, code, 1))
        return false;
    const uintptr_t at = reinterpret_cast<uintptr_t>(code);
    const uintptr_t start = reinterpret_cast<uintptr_t>(module);
    const uint32_t rva = static_cast<uint32_t>(at - start);
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        const uint32_t size = section->Misc.VirtualSize ? section->Misc.VirtualSize
                                                        : section->SizeOfRawData;
        if (rva < section->VirtualAddress || rva - section->VirtualAddress >= size)
            continue;
        return section->Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE);
    }
    return false;
}

} // namespace gaugebench
