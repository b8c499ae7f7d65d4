// What the headers of a mapped module say about it, read from the module's
// own mapped copy of them: the bench's one reader of the PE headers.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace bench {

// SizeOfImage: the extent of the mapped image.
size_t image_size(HMODULE module);

// `size` bytes at `rva` in the mapped image; null when they reach outside it.
const void *image_span(HMODULE module, uint32_t rva, size_t size);

// The zero-ended text at `rva` in the mapped image; null when its end lies
// outside the image.
const char *image_text(HMODULE module, uint32_t rva);

// The data directory `index` (IMAGE_DIRECTORY_ENTRY_IMPORT, ..._EXPORT):
// its extent in the image; {0, 0} when the file has none.
IMAGE_DATA_DIRECTORY data_directory(HMODULE module, unsigned index);

// The DLL entry function's address; null when the file names none.
const void *entry_function(HMODULE module);

// True if `code` lies inside a section of the module that is marked as code
// or executable.
bool in_code_section(HMODULE module, const void *code);

// "0x1000ABCD": how the reports write an address, eight hex digits.
std::string address_text(const void *p);

// "0x10001234 (taviron.AP_B.gau+0x1234)": how the reports write an address
// in module code; the address alone when no loaded module holds it.
std::string code_address(const void *code);

// Every slot of the import address tables of a module whose imports the
// loader has bound: each holds the function the module calls through it.
// Descriptors and tables that reach outside the image give none.
std::vector<const void **> import_address_slots(HMODULE module);

} // namespace bench
