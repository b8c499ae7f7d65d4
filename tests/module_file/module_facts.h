// What the file of each gauge module must hold, by module name.
#pragma once

#include <windows.h>

#include <span>

struct ModuleFacts {
    const char *name;                  // also the product name of its version block
    const char *file_name;             // the module file, also named in its exports
    std::span<const WORD> bitmap_ids;  // its bitmap resources, ascending
};

// The facts of the module with this name, or null for an unknown name.
const ModuleFacts *find_module_facts(const char *name);
