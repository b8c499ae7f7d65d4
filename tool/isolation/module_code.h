// Where a module's code lies: the sections its file marks executable.
#pragma once

#include <windows.h>

#include <stddef.h>

namespace gaugebench {

// True if `code` lies inside a section of the loaded `module` that is marked
// as code or executable.
bool in_module_code(HMODULE module, const void *code);

// True if the `size` bytes at `p` lie inside the loaded `module`'s image.
bool in_module_image(HMODULE module, const void *p, size_t size);

} // namespace gaugebench
