// What a module imports, bound as the Windows loader would bind it, before it
// loads. Wine fills in a stub for a function that its DLL does not export and
// loads the module; Windows refuses such a module (error 127), and one whose
// DLL it cannot find (error 126) without saying which. Reading the import
// table names the DLL or the function.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// The first import of the mapped module that Windows cannot bind.
struct MissingImport {
    const char *rule = nullptr; // "dll-missing" or "import-missing"
    std::string what;           // "imports NoSuch from KERNEL32.dll, which does not export it: ..."
};

// Each DLL the mapped module (mapped without binding its imports) names is
// looked for as the loader looks: among the modules loaded, then by the
// system's search for a DLL, mapped as an image without running its code;
// each name or ordinal in its export table, a forwarded export followed to
// the DLL it names. False when every import binds, else true with the first
// that does not. A directory that reaches outside the image binds nothing:
// the loader refuses the file for that, as the load says. `folder` is the
// folder the module file lies in (UTF-16, may be empty): a DLL that is not
// found but lies there is said to, since Windows looks for a module's DLLs
// where it looks for the program's, not beside the module.
bool find_missing_import(HMODULE mapped, const std::wstring &folder, MissingImport &missing);

// True if `code` is the address of a function that the loaded module holding
// it exports (read from the same export tables).
bool exported_function_at(const void *code);

} // namespace bench
