// The background against the panel's feature tables, every pixel, and the
// readout rectangles lying wholly on the boxes' fill.
#include <stdio.h>

#include "artwork.h"
#include "check.h"
#include "row_report.h"

// Makes one check per row, whose message gathers every wrong pixel of that row. An unreadable
// picture, or one of another size, returns before any check, since the expected map is indexed
// with the picture's own x and y.
void check_background(const ModuleArt &m, const ExpectedBackground &expected) {
    const Picture &d = m.background;
    if (!readable(d) || d.width != expected.width || d.height != expected.height)
        return;
    for (int y = 0; y < d.height; ++y) {
        RowReport report;
        for (int x = 0; x < d.width; ++x)
            if (!expected.at(x, y).allows(d.index_at(x, y)))
                report.add(x, expected.at(x, y).describe(), d.index_at(x, y));
        check(report.empty(), "%s background row y %d: %s", m.art->module, y, report.text().c_str());
    }
}

void check_readout_rectangles(const ModuleArt &m) {
    const Picture &d = m.background;
    if (!readable(d))
        return;
    for (const Rect &r : m.art->readouts) {
        // The far sides are exclusive: (56,2) 50x19 ends at x 106 and y 21, inside 192 x 90. This
        // has to hold before a pixel is read, so a rectangle that fails is passed over and the
        // next one is tried.
        bool inside = r.x >= 0 && r.y >= 0 && r.x + r.width <= d.width && r.y + r.height <= d.height;
        if (!check(inside, "%s readout rectangle (%d,%d) %dx%d leaves the picture", m.art->module,
                   r.x, r.y, r.width, r.height))
            continue;
        std::string off_fill;
        for (int y = r.y; y < r.y + r.height; ++y) {
            RowReport row;
            for (int x = r.x; x < r.x + r.width; ++x)
                if (d.index_at(x, y) != 6)
                    row.add(x, "6", d.index_at(x, y));
            if (row.empty())
                continue;
            char where[16];
            // Only rows with a wrong pixel get a prefix; the semicolon parts each from the one
            // before.
            snprintf(where, sizeof where, off_fill.empty() ? "y %d: " : "; y %d: ", y);
            off_fill += where;
            off_fill += row.text();
        }
        check(off_fill.empty(), "%s readout rectangle (%d,%d) %dx%d, corners included, off the box fill: %s",
              m.art->module, r.x, r.y, r.width, r.height, off_fill.c_str());
    }
}
