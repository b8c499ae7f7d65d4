// The import directory: USER32's wsprintfA and nothing else, by name, so the
// module loads on every Windows that ran the host.
#include <string.h>

#include "check.h"
#include "module_file_checks.h"

// Walks the import descriptors in the file, and for each DLL its list of thunks. The counts are
// checked after each walk, so a surplus DLL or function is reported by name first and then by
// number.
void check_imports(const ModuleFile &m) {
    const PeFile &f = m.file;
    DWORD delayed = f.directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).VirtualAddress;
    check(delayed == 0, "delay-load import directory present at %#lx", delayed);

    DWORD rva = f.directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress;
    if (!check(rva != 0, "no import directory"))
        return;
    int dll_count = 0;
    // The table carries no count; a descriptor without name and first thunk ends it. If the walk
    // leaves the file before that, the check gives up, as there is nothing more to read.
    for (;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto *d = f.at<IMAGE_IMPORT_DESCRIPTOR>(rva);
        if (!check(d != nullptr, "import descriptor at %#lx lies outside the file", rva))
            return;
        if (d->Name == 0 && d->FirstThunk == 0)
            break;
        ++dll_count;
        const char *dll = f.string_at(d->Name);
        // DLL names are compared without regard to case, so user32.dll passes too; the function
        // name below must match exactly.
        check(dll && lstrcmpiA(dll, "USER32.dll") == 0, "imported DLL %d: expected USER32.dll, saw %s",
              dll_count, dll ? dll : "(unreadable)");

        // In the file, before binding, both thunk arrays name the functions.
        DWORD thunk = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        int function_count = 0;
        for (;; thunk += sizeof(IMAGE_THUNK_DATA32)) {
            const auto *t = f.at<IMAGE_THUNK_DATA32>(thunk);
            // This ends only the current DLL's list; the walk goes on with the next descriptor.
            if (!check(t != nullptr, "import thunk at %#lx lies outside the file", thunk))
                break;
            if (t->u1.AddressOfData == 0)
                break;
            // Counted before the checks below, so a function imported by ordinal or with an
            // unreadable name still counts towards the expected one.
            ++function_count;
            if (!check(!IMAGE_SNAP_BY_ORDINAL32(t->u1.Ordinal), "%s: function %d imported by ordinal %lu",
                       dll ? dll : "?", function_count, IMAGE_ORDINAL32(t->u1.Ordinal)))
                continue;
            const auto *by_name = f.at<IMAGE_IMPORT_BY_NAME>(t->u1.AddressOfData);
            // The name follows the 2-byte hint that opens the record: a record at 0x2050 has its
            // text at 0x2052.
            const char *name = by_name ? f.string_at(t->u1.AddressOfData + 2) : nullptr;
            check(name && strcmp(name, "wsprintfA") == 0, "%s: function %d: expected wsprintfA, saw %s",
                  dll ? dll : "?", function_count, name ? name : "(unreadable)");
        }
        check(function_count == 1, "%s: expected 1 imported function, saw %d", dll ? dll : "?",
              function_count);
    }
    check(dll_count == 1, "imported DLLs: expected 1, saw %d", dll_count);
}
