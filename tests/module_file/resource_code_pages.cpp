// The resource directory as it lies in the file, down to each data entry:
// every resource is stored with code page 0.
#include <stdio.h>

#include <string>

#include "check.h"
#include "module_file_checks.h"

namespace {
// The resource section's directory tree, reached by offsets from its start.
struct ResourceTree {
    // Points into the PeFile's bytes and owns nothing; size is the resource directory's size,
    // against which each offset is checked.
    const uint8_t *base;
    DWORD size;

    const IMAGE_RESOURCE_DIRECTORY *directory(DWORD offset) const {
        // The first test has to come first: with offset past size, the unsigned subtraction would
        // wrap and the second test would pass.
        if (offset > size || size - offset < sizeof(IMAGE_RESOURCE_DIRECTORY))
            return nullptr;
        const auto *d = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY *>(base + offset);
        size_t count = size_t(d->NumberOfNamedEntries) + d->NumberOfIdEntries;
        // The entries lie right behind the 16-byte header, 8 bytes each. With 100 bytes left, (100
        // - 16) / 8 = 10 entries fit, and a directory claiming 11 is refused.
        if ((size - offset - sizeof *d) / sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY) < count)
            return nullptr;
        return d;
    }
    const IMAGE_RESOURCE_DATA_ENTRY *data(DWORD offset) const {
        if (offset > size || size - offset < sizeof(IMAGE_RESOURCE_DATA_ENTRY))
            return nullptr;
        return reinterpret_cast<const IMAGE_RESOURCE_DATA_ENTRY *>(base + offset);
    }
};

// Does no bounds check of its own; d must come from ResourceTree::directory(), which has made sure
// that the entries fit.
std::span<const IMAGE_RESOURCE_DIRECTORY_ENTRY> entries(const IMAGE_RESOURCE_DIRECTORY *d) {
    return {reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY *>(d + 1),
            size_t(d->NumberOfNamedEntries) + d->NumberOfIdEntries};
}

std::string describe(const IMAGE_RESOURCE_DIRECTORY_ENTRY &e) {
    char text[16] = "(named)";
    if (!e.NameIsString)
        snprintf(text, sizeof text, "#%u", e.Id);
    return text;
}

// Walks the three levels type, name, language; returns the data entries seen.
int walk(const ResourceTree &tree, DWORD offset, int level, const std::string &path) {
    // Each directory is checked before its entries are read; one that does not fit adds no leaves,
    // which then also shows in the total.
    const IMAGE_RESOURCE_DIRECTORY *d = tree.directory(offset);
    if (!check(d != nullptr, "resource directory %s lies outside the section", path.c_str()))
        return 0;
    int leaves = 0;
    for (const IMAGE_RESOURCE_DIRECTORY_ENTRY &e : entries(d)) {
        std::string here = path;
        here += "/";
        here += describe(e);
        // Levels 0 and 1 are type and name and must lead to directories; level 2 is language and
        // must lead to data. The level bounds the recursion to three deep, even if an entry's
        // offset points back to a directory above it.
        if (level < 2) {
            if (check(e.DataIsDirectory, "resource %s: a data entry above the language level",
                      here.c_str()))
                leaves += walk(tree, e.OffsetToDirectory, level + 1, here);
            continue;
        }
        if (!check(!e.DataIsDirectory, "resource %s: a directory below the language level",
                   here.c_str()))
            continue;
        const IMAGE_RESOURCE_DATA_ENTRY *data = tree.data(e.OffsetToData);
        if (!check(data != nullptr, "resource %s: data entry outside the section", here.c_str()))
            continue;
        // Counted before the code page is checked, so a wrong code page does not also upset the
        // total.
        ++leaves;
        check(data->CodePage == 0, "resource %s: expected code page 0, saw %lu", here.c_str(),
              data->CodePage);
    }
    return leaves;
}
} // namespace

void check_resource_code_pages(const ModuleFile &m) {
    const IMAGE_DATA_DIRECTORY &d = m.file.directory(IMAGE_DIRECTORY_ENTRY_RESOURCE);
    // Null unless the whole directory, d.Size bytes, lies in the file; the tree's offset checks
    // rely on that.
    const uint8_t *base = m.file.bytes_at(d.VirtualAddress, d.Size);
    if (!check(d.VirtualAddress && base, "no readable resource directory (rva %#lx, size %lu)",
               d.VirtualAddress, d.Size))
        return;
    int leaves = walk({base, d.Size}, 0, 0, "");
    // One data entry for each bitmap and one for the version block, each in a single language:
    // four bitmaps make 5. A second language of the same resource would add a leaf.
    int expected = int(m.facts.bitmap_ids.size()) + 1;
    check(leaves == expected, "resource data entries: expected %d, saw %d", expected, leaves);
}
