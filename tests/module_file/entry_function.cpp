// The DLL entry function, called directly: it succeeds with 1 for every
// reason and whatever it is handed. It is code, so it lies in executable memory.
#include "check.h"
#include "module_file_checks.h"

void check_entry_function(const ModuleFile &m) {
    DWORD rva = m.file.nt().OptionalHeader.AddressOfEntryPoint;
    if (!check(rva != 0, "no entry point"))
        return;
    const IMAGE_SECTION_HEADER *s = m.file.section_of(rva);
    check(s && (s->Characteristics & IMAGE_SCN_MEM_EXECUTE),
          "entry point %#lx lies in no executable section", rva);

    using Entry = BOOL(WINAPI *)(HINSTANCE, DWORD, LPVOID);
    auto entry = reinterpret_cast<Entry>(reinterpret_cast<BYTE *>(m.image) + rva);
    const struct {
        DWORD reason;
        const char *name;
    } reasons[] = {
        {DLL_PROCESS_ATTACH, "DLL_PROCESS_ATTACH"},
        {DLL_PROCESS_DETACH, "DLL_PROCESS_DETACH"},
        {DLL_THREAD_ATTACH, "DLL_THREAD_ATTACH"},
        {DLL_THREAD_DETACH, "DLL_THREAD_DETACH"},
    };
    // As the loader passes them, and then arguments no loader would pass.
    const struct {
        HINSTANCE instance;
        LPVOID reserved;
    } arguments[] = {{m.image, nullptr}, {nullptr, reinterpret_cast<LPVOID>(1)}};
    for (const auto &r : reasons)
        for (const auto &a : arguments) {
            BOOL result = entry(a.instance, r.reason, a.reserved);
            check(result == 1, "entry(%p, %s, %p): expected 1, saw %d",
                  static_cast<void *>(a.instance), r.name, a.reserved, result);
        }
}
