// The pictures of one module as the test reads them, and the groups of
// checks on them. Each group reports through check().
#pragma once

#include <windows.h>

#include <vector>

#include "bitmap_resource.h"
#include "expected_map.h"
#include "panel_art.h"

// A picture of a module as the bench reads it.
using Picture = bench::BitmapResource;
// True for a picture the checks read pixel by pixel: a 40-byte header, 8 bits per pixel,
// 256 colours, stored bottom-up, every row inside the body. Others fail the format checks.
bool readable(const Picture &d);

struct ModuleArt {
    const PanelArt *art = nullptr;
    HMODULE module = nullptr;
    Picture background;
    std::vector<Picture> lit;   // one per button, in the order of the button table

    // Every picture that was found, the background first.
    std::vector<const Picture *> pictures() const;
};

// Loads a module as a data file and reads its pictures; each one missing is
// a failed check, as is the module itself (role names it in the message).
// False if the module cannot be loaded.
bool load_module_art(const PanelArt &art, const char *role, const char *path, ModuleArt &out);
void release_module_art(ModuleArt &m);

void check_picture_formats(const ModuleArt &m);
void check_stored_rows(const ModuleArt &m);
void check_colour_tables(const ModuleArt &m, const ModuleArt *sibling);
void check_used_colours(const ModuleArt &m);
void check_background(const ModuleArt &m, const ExpectedBackground &expected);
void check_readout_rectangles(const ModuleArt &m);
void check_letter_shapes(const ModuleArt &m, const ExpectedBackground &expected,
                         const ModuleArt *sibling, const ExpectedBackground *sibling_expected);
void check_lit_pictures(const ModuleArt &m);
