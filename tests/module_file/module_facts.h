// What the file of each gauge module must hold, by module name.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ModuleFacts {
    std::string name;               // also the product name of its version block
    std::string file_name;          // the module file, also named in its exports
    std::vector<WORD> bitmap_ids;   // its bitmap resources, ascending: its panel's pictures
};

// The facts of the module with this name; false for a name that no panel's
// feature tables know.
bool find_module_facts(const char *name, ModuleFacts &out);
