// The bitmap resources of a module, read as the packed device-independent
// bitmaps they hold: what drawing a gauge needs to reach a picture's pixels.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace bench {

// Which of the reader's rules a bitmap resource broke.
enum class BitmapProblem {
    none,
    missing,      // no such resource
    short_body,   // too short for its header
    header_size,  // not a header the reader knows, or longer than the body
    size,         // width or height outside what a picture can have
    other,        // planes, compression, depth, colour table
};

// A bitmap resource of a module: the packed device-independent bitmap it holds.
struct BitmapResource {
    int id = 0;
    DWORD size = 0;                            // the resource body's size in bytes
    const BITMAPINFOHEADER *header = nullptr;  // the body's header
    const RGBQUAD *colours = nullptr;          // its colour table (colour_count entries), or null
    int colour_count = 0;
    const uint8_t *bits = nullptr;             // the first stored row; null unless every row lies in the body
    int width = 0, height = 0;                 // as displayed, height > 0
    int bits_per_pixel = 0;
    int stride = 0;                            // bytes per stored row
    bool bottom_up = true;
    BitmapProblem problem = BitmapProblem::none;  // what load_bitmap_resource refused it for
    bool pixels_usable() const { return bits != nullptr; }
    // The value stored for the pixel at (x, y), y from the top as displayed:
    // its colour index at 1, 4 and 8 bits per pixel, its packed colour at
    // 16, 24 and 32 (the bytes of the row, least significant first).
    uint32_t value_at(int x, int y) const;
    // 8-bit pictures: the colour index at (x, y).
    uint8_t index_at(int x, int y) const { return uint8_t(value_at(x, y)); }
    const uint8_t *stored_row(int n) const { return bits + size_t(n) * stride; }
};

// Finds bitmap `id` (any language, 1033 preferred) and reads it. False, with why, if there is no
// such resource or its header is missing or malformed. Handles 1, 4, 8, 16, 24 and 32 bits per
// pixel, BI_RGB, bottom-up and top-down; rejects what it cannot read with a clear why.
// A header that is present is kept in `out` even when it is rejected, so that a caller can
// report its fields, and `out.problem` names the rule it broke; a body too short for its rows
// loads with bits left null. The one reader of a module's bitmaps: the gauge's size, the
// format checks and the pictures all take theirs from it.
bool load_bitmap_resource(HMODULE module, int id, BitmapResource &out, std::string &why);

// The id of the rule a bitmap that load_bitmap_resource refused broke
// (rules.h): "bitmap-missing" or "bitmap-unreadable".
const char *bitmap_rule(BitmapProblem problem);

// The ids of every bitmap resource of the module, ascending (EnumResourceNames).
std::vector<int> bitmap_resource_ids(HMODULE module);

} // namespace bench
