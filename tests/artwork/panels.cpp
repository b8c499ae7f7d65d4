#include <string.h>

#include "panel_art.h"

extern const PanelArt heading_art;
extern const PanelArt mode_art;

namespace {
const PanelArt *const panels[] = {&heading_art, &mode_art};
}

std::span<const PanelArt *const> all_panel_art() { return panels; }

const PanelArt *find_panel_art(const char *module) {
    for (const PanelArt *p : panels)
        if (strcmp(p->module, module) == 0)
            return p;
    return nullptr;
}
