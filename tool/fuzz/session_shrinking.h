// Making a session that shows a finding as short and as plain as still shows
// it: delta debugging on the steps (parts, then their complements, the parts
// halved until single steps), then pairs of steps taken out of a short
// session (two presses that cancel), then each value set made as plain as it
// can be (0, 1, -1, a whole number, fewer digits) and each hold a click
// where a click does the same, else held for fewer frames, while the
// finding still shows.
//
// Every choice is made among a list of candidates in a fixed order, the
// first of them that still shows the finding taken: the candidates of one
// list may be run side by side, and the session left is the same as when
// they are run one after another.
#pragma once

#include <stddef.h>

#include <functional>
#include <vector>

#include "session_step.h"

namespace gaugebench {

using Candidates = std::vector<std::vector<SessionStep>>;

// The place in the list of the first candidate that still shows the finding
// (each runs afresh), or the list's size when none does.
using FirstThatShows = std::function<size_t(const Candidates &)>;

// True if the steps still show the finding.
using StillShows = std::function<bool(const std::vector<SessionStep> &)>;

// Steps that still show the finding, every one of them needed.
std::vector<SessionStep> shrink_session(std::vector<SessionStep> steps, const FirstThatShows &first_that_shows);

// The same, each candidate tried one after another.
std::vector<SessionStep> shrink_session(std::vector<SessionStep> steps, const StillShows &still_shows);

} // namespace gaugebench
