// Checks a gauge module file as Windows sees it: its headers, sections, exports and
// imports, its resources, its version block and its DLL entry function.
// Usage: module_file_test <module name> <module path> [<other name> <other path>]...
#include <windows.h>

#include "check.h"
#include "module_file_checks.h"

int main(int argc, char **argv) {
    if (!check(argc >= 3 && argc % 2 == 1,
               "usage: module_file_test <module name> <module path> [<other name> <other path>]...; "
               "got %d arguments", argc - 1))
        return check_summary("module_file_test");
    ModuleFacts facts;
    bool known = find_module_facts(argv[1], facts);
    PeFile file;
    bool readable = file.read(argv[2]);
    check(known, "%s: no table of facts for this module", argv[1]);
    check(readable, "%s: %s", argv[2], file.error().c_str());
    HMODULE image = LoadLibraryA(argv[2]);
    check(image != nullptr, "LoadLibraryA(%s) failed: error %lu", argv[2], GetLastError());

    if (known && readable && image) {
        ModuleFile m{facts, argv[2], file, image, {}};
        for (int i = 3; i + 1 < argc; i += 2)
            m.others.push_back({argv[i], argv[i + 1]});
        check_file_headers(m);
        check_sections(m);
        check_exports(m);
        check_imports(m);
        check_resource_directory(m);
        check_resource_code_pages(m);
        check_version_values(m);
        check_version_string_table(m);
        check_version_against_others(m);
        check_entry_function(m);
    }
    // The tally comes first: a broken entry function may not survive its
    // own unloading.
    int result = check_summary("module_file_test");
    if (image)
        FreeLibrary(image);
    return result;
}
