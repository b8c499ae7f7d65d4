// The export directory: named after the file, and exactly the two data
// records ImportTable (ordinal 1) and Linkage (ordinal 2), both in writable,
// non-executable memory because the host writes into them.
#include <string.h>

#include "check.h"
#include "module_file_checks.h"

namespace {
// One record the module has to export: its exact name and the ordinal that name must map to.
struct ExpectedExport {
    const char *name;
    DWORD ordinal;
};
constexpr ExpectedExport expected_exports[] = {{"ImportTable", 1}, {"Linkage", 2}};

// Follows one name through the export tables as a loader would: name to position, position to
// function index, index to address. It then compares that address with what GetProcAddress gives
// for the mapped image. A step whose result the next one needs returns early on failure, so no
// table is indexed out of range.
void check_export(const ModuleFile &m, const IMAGE_EXPORT_DIRECTORY &dir,
                  const ExpectedExport &want) {
    const PeFile &f = m.file;
    const DWORD *names = f.at<DWORD>(dir.AddressOfNames, dir.NumberOfNames);
    const WORD *indices = f.at<WORD>(dir.AddressOfNameOrdinals, dir.NumberOfNames);
    const DWORD *functions = f.at<DWORD>(dir.AddressOfFunctions, dir.NumberOfFunctions);
    if (!check(names && indices && functions, "%s: export tables lie outside the file", want.name))
        return;
    int found = -1;
    // A name that cannot be read inside the file is passed over, so strcmp never gets null.
    for (DWORD i = 0; i < dir.NumberOfNames; ++i) {
        const char *name = f.string_at(names[i]);
        if (name && strcmp(name, want.name) == 0)
            found = int(i);
    }
    if (!check(found >= 0, "%s: not exported by name", want.name))
        return;
    WORD index = indices[found];
    if (!check(index < dir.NumberOfFunctions, "%s: function index %u out of range", want.name,
               index))
        return;
    // The ordinal table holds indices into the address table, not ordinals; the directory's Base
    // has to be added. With Base 1, index 0 is ordinal 1 and index 1 is ordinal 2.
    check(dir.Base + index == want.ordinal, "%s: expected ordinal %lu, saw %lu", want.name,
          want.ordinal, dir.Base + index);

    DWORD rva = functions[index];
    const IMAGE_DATA_DIRECTORY &exports = f.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    // An address inside the export directory itself marks a forwarder string, not data. One
    // unsigned comparison covers both ends: for a directory at 0x3000 of size 0x80, address 0x3010
    // gives 0x10 and fails, while 0x2000 wraps to 0xfffff000 and passes.
    check(rva - exports.VirtualAddress >= exports.Size, "%s: forwarded export", want.name);
    const IMAGE_SECTION_HEADER *s = f.section_of(rva);
    if (check(s != nullptr, "%s: address %#lx lies in no section", want.name, rva)) {
        DWORD c = s->Characteristics;
        check((c & IMAGE_SCN_MEM_WRITE) && !(c & (IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_CNT_CODE)),
              "%s: section %.8s (characteristics %#lx) is not writable data", want.name,
              reinterpret_cast<const char *>(s->Name), c);
    }

    // The loader finds the record by either name or ordinal, at that address.
    const void *at = reinterpret_cast<const BYTE *>(m.image) + rva;
    FARPROC by_name = GetProcAddress(m.image, want.name);
    FARPROC by_ordinal = GetProcAddress(m.image, MAKEINTRESOURCEA(want.ordinal));
    check(reinterpret_cast<const void *>(by_name) == at,
          "GetProcAddress(%s): expected %p, saw %p", want.name, at,
          reinterpret_cast<const void *>(by_name));
    check(reinterpret_cast<const void *>(by_ordinal) == at,
          "GetProcAddress(ordinal %lu): expected %p, saw %p", want.ordinal, at,
          reinterpret_cast<const void *>(by_ordinal));
}
} // namespace

void check_exports(const ModuleFile &m) {
    const IMAGE_DATA_DIRECTORY &d = m.file.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    const auto *dir = m.file.at<IMAGE_EXPORT_DIRECTORY>(d.VirtualAddress);
    // The address is tested as well as the pointer, because address 0 maps to the start of the
    // file's headers and would give a non-null pointer.
    if (!check(d.VirtualAddress && dir, "no export directory (rva %#lx)", d.VirtualAddress))
        return;
    const char *name = m.file.string_at(dir->Name);
    check(name && m.facts.file_name == name, "export directory name: expected %s, saw %s",
          m.facts.file_name.c_str(), name ? name : "(none)");
    // Both counts are needed: an export without a name adds an address entry but no name, so the
    // name count alone would miss it.
    check(dir->NumberOfNames == 2, "exported names: expected 2, saw %lu", dir->NumberOfNames);
    check(dir->NumberOfFunctions == 2, "export address entries: expected 2, saw %lu",
          dir->NumberOfFunctions);
    for (const ExpectedExport &e : expected_exports)
        check_export(m, *dir, e);
}
