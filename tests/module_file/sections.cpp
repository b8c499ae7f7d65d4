// The section table as the Windows compilers of the host's era wrote it:
// code, read-only data (which also holds the export directory and the import
// directory with its address table), writable data (the records the host
// writes into), resources and base relocations, in that order and no more.
#include <string.h>

#include "check.h"
#include "module_file_checks.h"

namespace {

// Compares a module's section headers with a fixed table, then checks that certain data
// directories lie whole in the sections meant for them. Both steps run in check_sections and are
// driven by the tables here. The section table is matched by position, so the order of its rows
// counts, while the directories are found by address, so theirs does not.
struct ExpectedSection {
    const char *name;
    DWORD characteristics;  // content and access bits
};

constexpr DWORD code = IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_MEM_READ;
constexpr DWORD constant = IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ;
constexpr DWORD writable = constant | IMAGE_SCN_MEM_WRITE;
constexpr DWORD discardable = constant | IMAGE_SCN_MEM_DISCARDABLE;

constexpr ExpectedSection expected_sections[] = {
    {".text", code}, {".rdata", constant}, {".data", writable}, {".rsrc", constant}, {".reloc", discardable},
};

// Characteristics bits outside this mask are ignored. No expected row has the uninitialized-data
// bit, but it is in the mask so that a section carrying it fails.
constexpr DWORD access_bits = IMAGE_SCN_CNT_CODE | IMAGE_SCN_CNT_INITIALIZED_DATA |
                              IMAGE_SCN_CNT_UNINITIALIZED_DATA | IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_MEM_READ |
                              IMAGE_SCN_MEM_WRITE | IMAGE_SCN_MEM_DISCARDABLE;

struct DirectoryHome {
    int index;
    const char *what;
    const char *section;
};

constexpr DirectoryHome directory_homes[] = {
    {IMAGE_DIRECTORY_ENTRY_EXPORT, "export directory", ".rdata"},
    {IMAGE_DIRECTORY_ENTRY_IMPORT, "import directory", ".rdata"},
    {IMAGE_DIRECTORY_ENTRY_IAT, "import address table", ".rdata"},
    {IMAGE_DIRECTORY_ENTRY_RESOURCE, "resource directory", ".rsrc"},
    {IMAGE_DIRECTORY_ENTRY_BASERELOC, "base relocations", ".reloc"},
};

// Name has 8 bytes and no terminating zero when a name fills them all, so the comparison stops
// there, as %.8s does in the messages.
bool named(const IMAGE_SECTION_HEADER &s, const char *name) {
    return strncmp(reinterpret_cast<const char *>(s.Name), name, IMAGE_SIZEOF_SHORT_NAME) == 0;
}

} // namespace

void check_sections(const ModuleFile &m) {
    const auto sections = m.file.sections();
    const size_t want = std::size(expected_sections);
    check(sections.size() == want, "sections: expected %u, saw %u", unsigned(want), unsigned(sections.size()));
    // A wrong count is already reported; bounding by both sizes still compares the pairs that
    // exist.
    for (size_t i = 0; i < sections.size() && i < want; ++i) {
        const IMAGE_SECTION_HEADER &s = sections[i];
        const ExpectedSection &e = expected_sections[i];
        check(named(s, e.name), "section %u: expected %s, saw %.8s", unsigned(i), e.name, s.Name);
        check((s.Characteristics & access_bits) == e.characteristics,
              "section %.8s: characteristics %#lx, expected %#lx", s.Name, s.Characteristics & access_bits,
              e.characteristics);
    }
    for (const DirectoryHome &d : directory_homes) {
        const IMAGE_DATA_DIRECTORY &dir = m.file.directory(d.index);
        const IMAGE_SECTION_HEADER *s = m.file.section_of(dir.VirtualAddress);
        // The directory's last byte, not the one after it: address 0x2000 with size 0x28 gives
        // 0x2027. A directory ending flush with its section would otherwise seem to leave it.
        const IMAGE_SECTION_HEADER *last = m.file.section_of(dir.VirtualAddress + dir.Size - 1);
        if (!check(dir.Size != 0 && s != nullptr, "%s (rva %#lx) lies in no section", d.what, dir.VirtualAddress))
            continue;
        check(named(*s, d.section) && last == s, "%s lies in %.8s, expected all of it in %s", d.what, s->Name,
              d.section);
    }
}
