/*
 * Keeps the fixed list of panels; both functions hand out views into that static array, so their
 * results never expire.
 */
#include "scenes.h"

namespace painter {

namespace {
constexpr Scene all_scenes[] = {
    {"heading", "taviron.AP_B", heading_panel_art},
    {"mode", "taviron.AP_A", mode_panel_art},
};
} // namespace

std::span<const Scene> scenes() { return all_scenes; }

const Scene *find_scene(std::string_view name) {
    for (const Scene &scene : all_scenes)
        if (scene.name == name)
            return &scene;
    return nullptr;
}

} // namespace painter
