// The modules carry the same version block but for the product name: the raw
// resource of one, with its product name swapped for another's, is the
// other's byte for byte.
#include <string.h>

#include <vector>

#include "check.h"
#include "module_file_checks.h"

namespace {

std::vector<BYTE> raw_version_block(HMODULE module) {
    HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 1033);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE *data = loaded ? static_cast<const BYTE *>(LockResource(loaded)) : nullptr;
    if (!data)
        return {};
    return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

// Replaces every UTF-16 occurrence of from with to, both of one length.
void swap_name(std::vector<BYTE> &block, const char *from, const char *to) {
    const size_t n = strlen(from);
    std::vector<BYTE> pattern(2 * n), replacement(2 * n);
    for (size_t i = 0; i < n; ++i) {
        pattern[2 * i] = static_cast<BYTE>(from[i]);
        replacement[2 * i] = static_cast<BYTE>(to[i]);
    }
    for (size_t at = 0; at + pattern.size() <= block.size(); ++at)
        if (memcmp(&block[at], pattern.data(), pattern.size()) == 0)
            memcpy(&block[at], replacement.data(), replacement.size());
}

} // namespace

void check_version_against_others(const ModuleFile &m) {
    std::vector<BYTE> own = raw_version_block(m.image);
    for (const OtherModule &other : m.others) {
        HMODULE image = LoadLibraryExA(other.path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!check(image != nullptr, "cannot load the other module %s: error %lu", other.path,
                   GetLastError()))
            continue;
        std::vector<BYTE> theirs = raw_version_block(image);
        FreeLibrary(image);
        check(!own.empty() && !theirs.empty(), "both %s and %s have a version block (%u and %u bytes)",
              m.facts.name.c_str(), other.name, static_cast<unsigned>(own.size()),
              static_cast<unsigned>(theirs.size()));
        std::vector<BYTE> swapped = own;
        swap_name(swapped, m.facts.name.c_str(), other.name);
        check(swapped == theirs, "%s's version block with %s's product name is %s's own",
              m.facts.name.c_str(), other.name, other.name);
    }
}
