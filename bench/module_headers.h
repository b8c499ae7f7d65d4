// What the headers of a mapped module say about it, read from the module's
// own mapped copy of them: the bench's one reader of the PE headers.
#pragma once

#include <windows.h>

#include <stddef.h>

#include <string>

namespace bench {

// SizeOfImage: the extent of the mapped image.
size_t image_size(HMODULE module);

// The DLL entry function's address; null when the file names none.
const void *entry_function(HMODULE module);

// True if `code` lies inside a section of the module that is marked as code
// or executable.
bool in_code_section(HMODULE module, const void *code);

// "0x10001234 (taviron.AP_B.gau+0x1234)": how the reports write an address
// in module code; the address alone when no loaded module holds it.
std::string code_address(const void *code);

} // namespace bench
