// Checks the pictures of a gauge module: their bitmap format, the shared
// colour table, the background pixel by pixel against the panel's feature
// tables, the letters, and each lit picture against its button.
// Usage: artwork_test <module name> <module path>
// The sibling module is expected in the same directory as this one.
#include <string>

#include "artwork.h"
#include "check.h"

namespace {
std::string sibling_path(const std::string &path, const char *module) {
    size_t slash = path.find_last_of("/\\");
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return dir + module + ".gau";
}
} // namespace

int main(int argc, char **argv) {
    if (!check(argc == 3, "usage: artwork_test <module name> <module path>; got %d arguments",
               argc - 1))
        return check_summary("artwork_test");
    const PanelArt *art = find_panel_art(argv[1]);
    if (!check(art != nullptr, "%s: no feature tables for this module", argv[1]))
        return check_summary("artwork_test");

    ModuleArt own;
    if (load_module_art(*art, "module", argv[2], own)) {
        ExpectedBackground expected = expected_background(*art);

        const PanelArt *other = nullptr;
        for (const PanelArt *p : all_panel_art())
            if (p != art)
                other = p;
        ModuleArt sibling;
        std::string path = sibling_path(argv[2], other->module);
        bool have_sibling = load_module_art(*other, "sibling module", path.c_str(), sibling);
        ExpectedBackground sibling_expected = expected_background(*other);

        check_picture_formats(own);
        check_stored_rows(own);
        check_colour_tables(own, have_sibling ? &sibling : nullptr);
        check_used_colours(own);
        check_background(own, expected);
        check_readout_rectangles(own);
        check_letter_shapes(own, expected, have_sibling ? &sibling : nullptr, &sibling_expected);
        check_lit_pictures(own);
        release_module_art(sibling);
    }
    release_module_art(own);
    return check_summary("artwork_test");
}
