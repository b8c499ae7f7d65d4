// The two modules carry the same version block but for the product name: the
// raw resource of one, with its product name swapped for the other's, is the
// other's byte for byte. The other module lies in the same directory.
#include <string.h>

#include <string>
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

void check_version_against_sibling(const ModuleUnderTest &m) {
    const ModuleFacts *sibling = nullptr;
    for (const char *name : {"taviron.AP_A", "taviron.AP_B"})
        if (strcmp(name, m.facts.name) != 0)
            sibling = find_module_facts(name);
    const std::string path(m.path);
    const size_t slash = path.find_last_of("/\\");
    const std::string sibling_path = path.substr(0, slash + 1) + sibling->file_name;
    HMODULE other = LoadLibraryExA(sibling_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!check(other != nullptr, "cannot load the other module %s: error %lu", sibling_path.c_str(),
               GetLastError()))
        return;

    std::vector<BYTE> own = raw_version_block(m.image);
    std::vector<BYTE> theirs = raw_version_block(other);
    FreeLibrary(other);
    check(!own.empty() && !theirs.empty(), "both modules have a version block (%u and %u bytes)",
          static_cast<unsigned>(own.size()), static_cast<unsigned>(theirs.size()));
    swap_name(own, m.facts.name, sibling->name);
    check(own == theirs, "%s's version block with %s's product name is %s's own", m.facts.name,
          sibling->name, sibling->name);
}
