// The first and the last stored row of the background, read as they lie in
// the resource: the first is the picture's bottom row. Read top-down, the
// picture would show its bars above its boxes.
#include "artwork.h"
#include "check.h"
#include "row_report.h"

namespace {
void check_row(const ModuleArt &m, const char *which, int stored, std::span<const StoredRun> runs) {
    const Picture &d = m.background;
    RowReport report;
    const uint8_t *row = d.stored_row(stored);
    for (int x = 0; x < d.width; ++x) {
        int want = 0;
        for (const StoredRun &r : runs)
            if (x >= r.x0 && x <= r.x1)
                want = r.index;
        if (row[x] != want)
            report.add(x, std::to_string(want), row[x]);
    }
    check(report.empty(), "%s background, %s stored row: %s", m.art->module, which,
          report.text().c_str());
}
} // namespace

void check_stored_rows(const ModuleArt &m) {
    if (!readable(m.background))
        return;
    check_row(m, "first", 0, m.art->first_stored_row);
    check_row(m, "last", m.background.height - 1, m.art->last_stored_row);
}
