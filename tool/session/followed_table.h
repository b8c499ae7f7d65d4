// The simulation table of a gauge that view runs live: read as the gauge
// comes up, read again whenever its file changes and settles. While the file
// cannot be used (it is gone, or a line of it is wrong) no rule of it is in
// force, so a click never meets the rules of a table the author has since
// changed; problem() then says why, naming the file and the line, and news()
// says what the last reading found, for the window to show.
#pragma once

#include <stdint.h>

#include <string>

#include "file_watch.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

// The simulation table of one module: its path and the name messages give it.
struct TableChoice {
    std::string path, shown_as;
};

class FollowedTable {
public:
    explicit FollowedTable(const TableChoice &choice) : choice_(choice), watch_(choice.path) {}
    // The first reading. A table that is not there is no problem (the
    // module has none); one that is there and cannot be used is.
    void start();
    // Looks at the file; a settled change is read again. True if it was.
    bool look();
    // The event's rule applied to the values; what the click did, in words.
    std::string send(uint32_t event, VariableValues &values) const;
    // "mine.sim:2: ..." while the table cannot be used; else empty.
    const std::string &problem() const { return problem_; }
    // What the last reading found ("mine.sim: read again", or the problem),
    // and a count that grows with each reading that has news.
    const std::string &news() const { return news_; }
    unsigned news_serial() const { return news_serial_; }

private:
    void read(bool again);

    TableChoice choice_;
    FileWatch watch_;
    Simulation table_;
    bool has_table_ = false;
    std::string problem_, news_;
    unsigned news_serial_ = 0;
};

} // namespace gaugebench
