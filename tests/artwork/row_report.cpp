/*
 * Joins neighbouring mismatches into runs: add() extends the open run while x follows on with
 * equal values, and otherwise has close() append it to the text.
 */
#include "row_report.h"

#include <stdio.h>

namespace artwork {

void RowReport::add(int x, const std::string &expected, int seen) {
    if (open_ && x == last_ + 1 && seen == seen_ && expected == expected_) {
        last_ = x;
        return;
    }
    close();
    open_ = true;
    first_ = last_ = x;
    seen_ = seen;
    expected_ = expected;
}

void RowReport::close() {
    if (!open_)
        return;
    char run[80];
    if (last_ != first_)
        snprintf(run, sizeof run, "%sx %d-%d: expected %s, saw %d", text_.empty() ? "" : "; ", first_,
                 last_, expected_.c_str(), seen_);
    else
        snprintf(run, sizeof run, "%sx %d: expected %s, saw %d", text_.empty() ? "" : "; ", first_,
                 expected_.c_str(), seen_);
    text_ += run;
    open_ = false;
}

// The last run is still open after the final add(), so it is closed here first.
std::string RowReport::text() {
    close();
    return text_;
}

} // namespace artwork
