// One step of a fuzz session, as a script line writes it: a value set on a
// variable, a click at a gauge pixel or a press held there for some frames. Each step is followed by one frame
// as the host runs it, in a fuzz session and in `run` alike.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace gaugebench {

struct FuzzStep {
    enum Kind { set, click, hold } kind = set;
    uint32_t variable = 0;  // set
    double value = 0;       // set
    int x = 0, y = 0;       // click, hold
    int frames = 1;         // hold: how many frames the press lasts
};

// "set 0x6B 45", "set 0x6B nan", "click 12 30", "hold 12 30 20": a value written so that the
// script reader reads back the very same double.
std::string script_line(const FuzzStep &step);

// The script text of a session: the comment lines first (each given without
// its "# "), then one line a step.
std::string script_text(const std::vector<std::string> &comments, const std::vector<FuzzStep> &steps);

} // namespace gaugebench

namespace gaugebench {

// Reads a line that script_line wrote; false for any other line.
bool parse_script_line(const std::string &line, FuzzStep &step);

} // namespace gaugebench
