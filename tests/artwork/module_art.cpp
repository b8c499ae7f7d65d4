/*
 * Fills a ModuleArt from a gauge module mapped as data, so that none of the module's code runs.
 * Loading reads the background, then one lit picture per button, and goes on past a missing one.
 * pictures() and readable() then tell the checks which pictures they can use, until the module is
 * released.
 */
#include "artwork.h"
#include "check.h"

namespace {
// Every picture is stored in language 1033; the bench's reader would take another.
void load_picture(HMODULE module, const char *name, int id, Picture &out) {
    std::string why;
    check(bench::load_bitmap_resource(module, id, out, why), "%s: %s", name, why.c_str());
    // A picture that was not found passes here, because the check above has already failed for it.
    check(out.header == nullptr ||
              FindResourceExA(module, RT_BITMAP, MAKEINTRESOURCEA(id),
                              MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) != nullptr,
          "%s: bitmap %d is not in language 1033", name, id);
}
} // namespace

bool readable(const Picture &d) {
    return d.pixels_usable() && d.header->biSize == sizeof(BITMAPINFOHEADER) &&
           d.bits_per_pixel == 8 && d.colour_count == 256 && d.bottom_up;
}

bool load_module_art(const PanelArt &art, const char *role, const char *path, ModuleArt &out) {
    out.art = &art;
    out.module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!check(out.module != nullptr, "%s %s: cannot load %s: error %lu", role, art.module, path,
               GetLastError()))
        return false;
    load_picture(out.module, art.module, 100, out.background);
    for (const Button &b : art.buttons) {
        // Added even if the load then fails, so that lit[i] stays the picture of buttons[i].
        out.lit.emplace_back();
        load_picture(out.module, art.module, b.lit_id, out.lit.back());
    }
    return true;
}

void release_module_art(ModuleArt &m) {
    if (m.module)
        FreeLibrary(m.module);
    // With the handle null, a second release does nothing.
    m.module = nullptr;
}

// The pointers refer to this object's own members, so they hold only while lit is not resized.
std::vector<const Picture *> ModuleArt::pictures() const {
    std::vector<const Picture *> all;
    if (background.header)
        all.push_back(&background);
    for (const Picture &d : lit)
        if (d.header)
            all.push_back(&d);
    return all;
}
