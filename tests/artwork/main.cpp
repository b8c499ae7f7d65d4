// Checks the pictures of a gauge module: their bitmap format, the shared
// colour table, the background pixel by pixel against the panel's feature
// tables, the letters, and each lit picture against its button. The other
// modules named after it share its colour table and its letters.
// Usage: artwork_test <module name> <module path> [<other name> <other path>]...
#include <vector>

#include "artwork.h"
#include "check.h"

using namespace artwork;

namespace {
// Loads the module at `path` with the feature tables of `name`; false if either is missing.
bool load(const char *role, const char *name, const char *path, ModuleArt &out) {
    const PanelFeatures *features = find_panel_features(name);
    if (!check(features != nullptr, "%s %s: no feature tables for this module", role, name))
        return false;
    return load_module_art(*features, role, path, out);
}
} // namespace

int main(int argc, char **argv) {
    if (!check(argc >= 3 && argc % 2 == 1,
               "usage: artwork_test <module name> <module path> [<other name> <other path>]...; "
               "got %d arguments", argc - 1))
        return check_summary("artwork_test");

    ModuleArt own;
    std::vector<ModuleArt> others((argc - 3) / 2);
    if (load("module", argv[1], argv[2], own)) {
        for (size_t i = 0; i < others.size(); ++i)
            load("other module", argv[3 + 2 * i], argv[4 + 2 * i], others[i]);

        check_picture_formats(own);
        check_stored_rows(own);
        check_colour_tables(own, others);
        check_used_colours(own);
        check_background(own);
        check_readout_rectangles(own);
        check_letter_shapes(own, others);
        check_lit_pictures(own);
    }
    for (ModuleArt &other : others)
        release_module_art(other);
    release_module_art(own);
    return check_summary("artwork_test");
}
