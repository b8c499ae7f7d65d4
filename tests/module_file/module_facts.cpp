/*
 * Derives what a module's file must hold from the panel's feature tables, so the expected bitmaps
 * are the background and each button's lit picture.
 */
#include "module_facts.h"

#include <algorithm>

#include "panel_features.h"

bool find_module_facts(const char *name, ModuleFacts &out) {
    const artwork::PanelFeatures *features = artwork::find_panel_features(name);
    // An unknown name leaves out untouched.
    if (!features)
        return false;
    out.name = name;
    out.file_name = out.name + ".gau";
    out.bitmap_ids = {WORD(artwork::background_id)};
    for (const artwork::Button &b : features->buttons)
        out.bitmap_ids.push_back(WORD(b.lit_id));
    // Ascending order is required: the resource check compares this list element by element with
    // sorted ids.
    std::sort(out.bitmap_ids.begin(), out.bitmap_ids.end());
    return true;
}
