// Reading scripts: a script is read whole into steps first, so that every
// bad line is reported and none is played. Each line's words are checked as
// `run` checks them, whichever command wrote the script.
#pragma once

#include <string>
#include <vector>

#include "session_step.h"

namespace gaugebench {

// Reads the script; false with one "SCRIPT:LINE: what is wrong" in `errors`
// for each bad line (or the one wording of a file that cannot be read).
bool read_script(const std::string &path, std::vector<SessionStep> &steps, std::vector<std::string> &errors);
// The same for a script's text, named `name` in the errors.
bool read_script_text(const std::string &text, const std::string &name, std::vector<SessionStep> &steps,
                      std::vector<std::string> &errors);
// One line: true with its step (its line number left 0); false with what is
// wrong, or with `why` empty for a line that holds no step (blank, a comment).
bool read_script_line(const std::string &line, SessionStep &step, std::string &why);

} // namespace gaugebench
