#include "artwork.h"
#include "check.h"

bool load_module_art(const PanelArt &art, const char *role, const char *path, ModuleArt &out) {
    out.art = &art;
    out.module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!check(out.module != nullptr, "%s %s: cannot load %s: error %lu", role, art.module, path,
               GetLastError()))
        return false;
    std::string why;
    check(load_dib(out.module, 100, out.background, why), "%s: %s", art.module, why.c_str());
    for (const Button &b : art.buttons) {
        out.lit.emplace_back();
        check(load_dib(out.module, b.lit_id, out.lit.back(), why), "%s: %s", art.module,
              why.c_str());
    }
    return true;
}

void release_module_art(ModuleArt &m) {
    if (m.module)
        FreeLibrary(m.module);
    m.module = nullptr;
}

std::vector<const Dib *> ModuleArt::pictures() const {
    std::vector<const Dib *> all;
    if (background.header)
        all.push_back(&background);
    for (const Dib &d : lit)
        if (d.header)
            all.push_back(&d);
    return all;
}
