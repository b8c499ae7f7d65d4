// Making a session that shows a finding as short and as plain as still shows
// it: delta debugging on the steps (parts, then their complements, the parts
// halved until single steps), then pairs of steps taken out of a short
// session (two presses that cancel), then each value set made as plain as it
// can be (0, 1, -1, a whole number, fewer digits) and each hold a click
// where a click does the same, else held for fewer frames, while the
// finding still shows.
#pragma once

#include <functional>
#include <vector>

#include "session_step.h"

namespace gaugebench {

// True if the steps still show the finding (each call runs them afresh).
using StillShows = std::function<bool(const std::vector<SessionStep> &)>;

// Steps that still show the finding, every one of them needed.
std::vector<SessionStep> shrink_session(std::vector<SessionStep> steps, const StillShows &still_shows);

} // namespace gaugebench
