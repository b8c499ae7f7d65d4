// The panels the painter paints, each by the name the build asks for.
#pragma once

#include <span>
#include <string_view>

#include "panel_art.h"

namespace painter {

struct Scene {
    std::string_view name;    // as given on the painter's command line
    std::string_view module;  // the gauge module whose pictures these are
    PanelArt (*paint)();
};

std::span<const Scene> scenes();
// The scene of this name, or null.
const Scene *find_scene(std::string_view name);

} // namespace painter
