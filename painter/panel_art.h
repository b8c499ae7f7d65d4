// A panel's pictures: its background, painted by the panel's scene, and the
// lamps whose lit pictures are cut from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace painter {

// A lamp's lit picture: its resource id and the footprint it covers.
struct Lamp {
    int picture_id;
    int x, y;
};

struct PanelArt {
    Canvas background;
    std::int32_t background_pels_per_metre;
    std::vector<Lamp> lamps;
};

// The heading and course panel of taviron.AP_B, 192 x 90.
PanelArt heading_panel_art();
// The mode, altitude and speed panel of taviron.AP_A, 319 x 79.
PanelArt mode_panel_art();

// The background's resource id; each lit picture's is its lamp's picture_id.
inline constexpr int background_picture_id = 100;

// Every lit picture is stored at this resolution.
inline constexpr std::int32_t lit_pels_per_metre = 2833;

struct PictureFile {
    std::string name; // background.bmp, lit_<id>.bmp, pictures.rc
    std::vector<std::uint8_t> bytes;
};

// The panel's .bmp files, the background first, then each lamp's picture;
// last pictures.rc, one resource line per picture ("100 BITMAP
// \"background.bmp\""), for the module's resource script to include.
std::vector<PictureFile> picture_files(const PanelArt &art);

} // namespace painter
