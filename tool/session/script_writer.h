// Writing scripts: every command that writes a script writes its steps
// through these, so that the reader reads back the very same steps.
#pragma once

#include <string>
#include <vector>

#include "session_step.h"

namespace gaugebench {

// The step's line: "set 0x6B 45", "set 0x6B 0.30000000000000004",
// "click 12 30", "hold 12 30 20", "expect event 0x10106", "expect help none",
// "expect lamp 0x6A on", "expect text 0x6B \"045\"", "draw \"my frame.png\" --scale 2",
// "gauge Heading"; a value written in the fewest digits that read back as it,
// a word quoted where it holds what would end it.
std::string script_line(const SessionStep &step);

// The script text of a session: the comment lines first (each given without
// its "# "), then one line a step.
std::string script_text(const std::vector<std::string> &comments, const std::vector<SessionStep> &steps);

} // namespace gaugebench
