// The loader has checked the headers before it mapped them: the NT headers
// lie where the DOS header says, and the section table follows them.
#include "module_headers.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace bench {

namespace {

// `e_lfanew` is an offset from the image base, so `module` must be the base itself: null or a
// handle with mark bits set would read the wrong memory. Nothing is checked here.
const IMAGE_NT_HEADERS32 *nt_headers(HMODULE module) {
    const auto *base = reinterpret_cast<const uint8_t *>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS32 *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
}

} // namespace

size_t image_size(HMODULE module) { return nt_headers(module)->OptionalHeader.SizeOfImage; }

// Compares `size` with the room left after `rva` instead of adding the two, since a sum could wrap
// in 32 bits. With an extent of 0x5000, `rva` 0x4FFC and `size` 4 pass and `size` 5 fails; `rva`
// 0xFFFFFFF0 fails the first test, which also keeps the subtraction from going below zero.
const void *image_span(HMODULE module, uint32_t rva, size_t size) {
    const size_t extent = image_size(module);
    if (rva >= extent || size > extent - rva)
        return nullptr;
    return reinterpret_cast<const uint8_t *>(module) + rva;
}

const char *image_text(HMODULE module, uint32_t rva) {
    const size_t extent = image_size(module);
    // Asking for one byte proves that `rva` is inside the image, so `extent - rva` below is at
    // least 1 and the search for the ending zero stops at the image's end.
    const auto *text = static_cast<const char *>(image_span(module, rva, 1));
    if (text && memchr(text, 0, extent - rva))
        return text;
    return nullptr;
}

IMAGE_DATA_DIRECTORY data_directory(HMODULE module, unsigned index) {
    const IMAGE_OPTIONAL_HEADER32 &header = nt_headers(module)->OptionalHeader;
    // The count comes from the file and may be larger than the fixed array, so both limits are
    // needed.
    if (index >= header.NumberOfRvaAndSizes || index >= IMAGE_NUMBEROF_DIRECTORY_ENTRIES)
        return {0, 0};
    return header.DataDirectory[index];
}

// The address is not checked against the image or its sections; `map_image` passes it to
// `in_code_section` before the entry may run.
const void *entry_function(HMODULE module) {
    const DWORD entry = nt_headers(module)->OptionalHeader.AddressOfEntryPoint;
    return entry ? reinterpret_cast<const uint8_t *>(module) + entry : nullptr;
}

bool in_code_section(HMODULE module, const void *code) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(module);
    const uintptr_t at = reinterpret_cast<uintptr_t>(code);
    // The null test comes before `image_size`, which reads the headers, and `at < start` before
    // the subtraction, which would wrap.
    if (!module || at < start || at - start >= image_size(module))
        return false;
    const uint32_t rva = static_cast<uint32_t>(at - start);
    const IMAGE_NT_HEADERS32 *nt = nt_headers(module);
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        // A section may give zero as its virtual size; its size in the file then stands in.
        const uint32_t size = section->Misc.VirtualSize ? section->Misc.VirtualSize
                                                        : section->SizeOfRawData;
        if (rva < section->VirtualAddress || rva - section->VirtualAddress >= size)
            continue;
        // The first section that holds the address decides, and either flag is enough.
        return section->Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE);
    }
    return false;
}

// The address, and where it lies in a loaded module as its file name plus
// the offset from the module's start, which stays the same wherever the
// module is loaded.
std::string address_text(const void *p) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return text;
}

std::string code_address(const void *code) {
    const auto at = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(code));
    const std::string text = address_text(code);
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = {};
    // The flags make the call take an address instead of a name and add no reference, so there is
    // nothing to free. An address in no loaded module, such as one in an unloaded image, comes
    // back as the bare number.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const wchar_t *>(code), &module) ||
        !GetModuleFileNameW(module, path, MAX_PATH))
        return text;
    const wchar_t *file = path;
    for (const wchar_t *c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/')
            file = c + 1;
    // A UTF-16 unit takes at most three bytes in UTF-8, so four per unit leave room for the name
    // and its ending zero.
    char name[4 * MAX_PATH] = {};
    WideCharToMultiByte(CP_UTF8, 0, file, -1, name, sizeof name, nullptr, nullptr);
    char offset[16];
    snprintf(offset, sizeof offset, "+0x%lX", at - static_cast<unsigned long>(reinterpret_cast<uintptr_t>(module)));
    return std::string(text) + " (" + name + offset + ")";
}

std::vector<const void **> import_address_slots(HMODULE module) {
    std::vector<const void **> slots;
    const IMAGE_DATA_DIRECTORY directory = data_directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (!directory.VirtualAddress)
        return slots;
    for (uint32_t at = directory.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto *descriptor =
            static_cast<const IMAGE_IMPORT_DESCRIPTOR *>(image_span(module, at, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        // An all-zero descriptor ends the table; one that reaches outside the image ends the walk
        // too, keeping the slots found so far.
        if (!descriptor || (!descriptor->Name && !descriptor->FirstThunk))
            break;
        for (uint32_t slot = descriptor->FirstThunk; slot; slot += sizeof(void *)) {
            // The pointer is to the slot in the mapped image, not to a copy, so writing through it
            // would change what the module calls.
            auto **const entry = static_cast<const void **>(const_cast<void *>(image_span(module, slot, sizeof(void *))));
            if (!entry || !*entry)
                break;
            slots.push_back(entry);
        }
    }
    return slots;
}

} // namespace bench
