// Each lit picture is its button's footprint in the background with the
// colours changed: face and highlight to the cyan 242, letters and edge to 19,
// the outer corners and the shadow corner kept. Drawn at its lamp position it
// leaves those four corners as they were and changes every other pixel of
// the footprint; being the footprint's size, it reaches nothing outside it.
#include <stdio.h>

#include <string>

#include "artwork.h"
#include "check.h"
#include "row_report.h"

namespace {
// The lit colour of a background index in a footprint; -1 for an index that
// belongs in no footprint.
int lit_colour(uint8_t background) {
    switch (background) {
    case 16: case 39: return 242;
    case 38: case 37: case 32: return 19;
    case 0: return 0;
    case 9: return 9;
    default: return -1;
    }
}

bool is_corner(int u, int v) {
    return (u == 0 || u == footprint_width - 1) && (v == 0 || v == footprint_height - 1);
}

void check_lit(const ModuleArt &m, const Button &b, const Picture &lit) {
    const Picture &bg = m.background;
    const char *module = m.art->module;
    for (int v = 0; v < footprint_height; ++v) {
        RowReport report;
        for (int u = 0; u < footprint_width; ++u) {
            uint8_t under = bg.index_at(b.x + u, b.y + v);
            int want = lit_colour(under);
            char expected[32];
            snprintf(expected, sizeof expected, want < 0 ? "none (background %d)" : "%d",
                     want < 0 ? under : want);
            if (lit.index_at(u, v) != want)
                report.add(u, expected, lit.index_at(u, v));
        }
        check(report.empty(), "%s lit %d (%s), row v %d as u: %s", module, b.lit_id, b.label, v,
              report.text().c_str());
    }

    // Drawn over the background: which footprint pixels change.
    std::string kept, changed;
    for (int v = 0; v < footprint_height; ++v)
        for (int u = 0; u < footprint_width; ++u) {
            bool changes = lit.index_at(u, v) != bg.index_at(b.x + u, b.y + v);
            char where[16];
            snprintf(where, sizeof where, " (%d,%d)", u, v);
            if (is_corner(u, v) && changes)
                changed += where;
            else if (!is_corner(u, v) && !changes)
                kept += where;
        }
    check(changed.empty(), "%s lit %d (%s) changes the footprint corners%s", module, b.lit_id,
          b.label, changed.c_str());
    check(kept.empty(), "%s lit %d (%s) leaves footprint pixels unchanged:%s", module, b.lit_id,
          b.label, kept.c_str());
    uint8_t corners[] = {lit.index_at(0, 0), lit.index_at(31, 0), lit.index_at(0, 15),
                         lit.index_at(31, 15)};
    check(corners[0] == 0 && corners[1] == 0 && corners[2] == 0 && corners[3] == 9,
          "%s lit %d (%s): corners (0,0) (31,0) (0,15) (31,15) expected 0 0 0 9, saw %u %u %u %u",
          module, b.lit_id, b.label, corners[0], corners[1], corners[2], corners[3]);
}
} // namespace

void check_lit_pictures(const ModuleArt &m) {
    if (!readable(m.background))
        return;
    for (size_t i = 0; i < m.art->buttons.size(); ++i) {
        const Button &b = m.art->buttons[i];
        const Picture &lit = m.lit[i];
        bool fits = b.x >= 0 && b.y >= 0 && b.x + footprint_width <= m.background.width &&
                    b.y + footprint_height <= m.background.height;
        if (readable(lit) && lit.width == footprint_width &&
            lit.height == footprint_height && check(fits, "%s lit %d: footprint leaves the picture",
                                                    m.art->module, b.lit_id))
            check_lit(m, b, lit);
    }
}
