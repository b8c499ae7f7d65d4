// The pictures of one module as the test reads them, and the groups of
// checks on them. Each group reports through check().
#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "bitmap_resource.h"
#include "expected_map.h"
#include "panel_features.h"

namespace artwork {

// A picture of a module as the bench reads it.
using Picture = bench::BitmapResource;
// True for a picture the checks read pixel by pixel: a 40-byte header, 8 bits per pixel,
// 256 colours, stored bottom-up, every row inside the body. Others fail the format checks.
bool readable(const Picture &d);

struct ModuleArt {
    const PanelFeatures *features = nullptr;
    HMODULE module = nullptr;
    Picture background;
    std::vector<Picture> lit;   // one per button, in the order of the button table
    ExpectedBackground expected;  // the background its feature tables call for

    // Every picture that was found, the background first.
    std::vector<const Picture *> pictures() const;
};

// Loads a module as a data file and reads its pictures; each one missing is
// a failed check, as is the module itself (role names it in the message).
// False if the module cannot be loaded.
bool load_module_art(const PanelFeatures &art, const char *role, const char *path, ModuleArt &out);
void release_module_art(ModuleArt &m);

void check_picture_formats(const ModuleArt &m);
void check_stored_rows(const ModuleArt &m);
// `others` are the other modules, each compared with this one.
void check_colour_tables(const ModuleArt &m, std::span<const ModuleArt> others);
void check_used_colours(const ModuleArt &m);
void check_background(const ModuleArt &m);
void check_readout_rectangles(const ModuleArt &m);
void check_letter_shapes(const ModuleArt &m, std::span<const ModuleArt> others);
void check_lit_pictures(const ModuleArt &m);

} // namespace artwork
