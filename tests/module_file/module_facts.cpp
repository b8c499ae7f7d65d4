#include "module_facts.h"

#include <string.h>

namespace {
constexpr WORD heading_bitmaps[] = {100, 200, 300, 400, 500};
constexpr WORD mode_bitmaps[] = {100, 200, 300, 400, 500, 600, 700, 800};

constexpr ModuleFacts modules[] = {
    {.name = "taviron.AP_B", .file_name = "taviron.AP_B.gau", .bitmap_ids = heading_bitmaps},
    {.name = "taviron.AP_A", .file_name = "taviron.AP_A.gau", .bitmap_ids = mode_bitmaps},
};
} // namespace

const ModuleFacts *find_module_facts(const char *name) {
    for (const ModuleFacts &m : modules)
        if (strcmp(m.name, name) == 0)
            return &m;
    return nullptr;
}
