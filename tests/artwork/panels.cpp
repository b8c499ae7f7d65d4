/*
 * Finds a panel's feature table by its module name, walking a fixed list of pointers to tables
 * defined elsewhere; the name must match exactly, case included.
 */
#include <string.h>

#include "panel_features.h"

namespace artwork {

extern const PanelFeatures heading_features;
extern const PanelFeatures mode_features;

namespace {
const PanelFeatures *const panels[] = {&heading_features, &mode_features};
}

std::span<const PanelFeatures *const> all_panel_features() { return panels; }

const PanelFeatures *find_panel_features(const char *module) {
    for (const PanelFeatures *p : panels)
        if (strcmp(p->module, module) == 0)
            return p;
    return nullptr;
}

} // namespace artwork
