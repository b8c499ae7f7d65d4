// One colour table in every picture of both modules, entry for entry, in the
// order blue, green, red, 0; the entries the pictures paint with hold their
// colours; and the pixels use exactly the panel's share of those entries.
#include <string.h>

#include <algorithm>
#include <string>

#include "artwork.h"
#include "check.h"

namespace {
// Compares all four bytes of each entry, stops at the first difference and reports that entry
// alone.
void compare_table(const RGBQUAD *reference, const char *reference_name, const char *module,
                   const Picture &d) {
    if (!readable(d))
        return;
    int first = -1;
    for (int i = 0; i < 256 && first < 0; ++i)
        if (memcmp(&d.colours[i], &reference[i], sizeof(RGBQUAD)) != 0)
            first = i;
    // The message arguments are evaluated even when the check passes, so with first at -1 entry 0
    // is used to keep the index inside the table.
    const RGBQUAD &seen = d.colours[first < 0 ? 0 : first];
    const RGBQUAD &want = reference[first < 0 ? 0 : first];
    check(first < 0,
          "%s bitmap %d: colour table differs from %s's from entry %d: "
          "bgr0 %02x%02x%02x%02x there, %02x%02x%02x%02x here",
          module, d.id, reference_name, first, want.rgbBlue, want.rgbGreen, want.rgbRed,
          want.rgbReserved, seen.rgbBlue, seen.rgbGreen, seen.rgbRed, seen.rgbReserved);
}
} // namespace

// This module's background supplies the one table for every comparison, the sibling's pictures
// included; if it is unreadable, nothing is compared. pictures() returns that background too,
// which simply matches itself.
void check_colour_tables(const ModuleArt &m, const ModuleArt *sibling) {
    const Picture &reference = m.background;
    if (!readable(reference))
        return;
    std::string name = std::string(m.art->module) + " background";
    for (const Picture *d : m.pictures())
        compare_table(reference.colours, name.c_str(), m.art->module, *d);
    if (sibling)
        for (const Picture *d : sibling->pictures())
            compare_table(reference.colours, name.c_str(), sibling->art->module, *d);

    // Testing the reference's fourth bytes is enough, since compare_table holds the other readable
    // pictures to it byte for byte.
    for (int i = 0; i < 256; ++i)
        check(reference.colours[i].rgbReserved == 0, "colour table entry %d: fourth byte %u", i,
              reference.colours[i].rgbReserved);
    for (const PaletteEntry &e : used_palette) {
        const RGBQUAD &c = reference.colours[e.index];
        check(c.rgbRed == e.red && c.rgbGreen == e.green && c.rgbBlue == e.blue,
              "colour table entry %u: expected rgb %u,%u,%u, saw %u,%u,%u", e.index, e.red,
              e.green, e.blue, c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
}

void check_used_colours(const ModuleArt &m) {
    bool expected[256] = {};
    for (const PaletteEntry &e : used_palette)
        expected[e.index] = true;
    // Has to follow the loop above, which marks the whole palette. The mode panel, for one, has no
    // arrows and takes 168 back out.
    for (uint8_t unused : m.art->unused_colours)
        expected[unused] = false;

    // Where each index is first seen, over all pictures.
    struct Seen {
        // An id of -1 means the index has not been seen yet.
        int id = -1, x = 0, y = 0;
    } seen[256];
    for (const Picture *d : m.pictures()) {
        if (!readable(*d))
            continue;
        for (int y = 0; y < d->height; ++y)
            for (int x = 0; x < d->width; ++x) {
                Seen &s = seen[d->index_at(x, y)];
                // Only the first sighting is kept: background before lit pictures, then top row
                // down, left to right.
                if (s.id < 0)
                    s = {d->id, x, y};
            }
    }
    for (int i = 0; i < 256; ++i) {
        if (expected[i])
            check(seen[i].id >= 0, "%s: colour index %d is painted in no picture", m.art->module, i);
        else
            check(seen[i].id < 0, "%s: colour index %d is painted, first in bitmap %d at (%d,%d)",
                  m.art->module, i, seen[i].id, seen[i].x, seen[i].y);
    }
}
