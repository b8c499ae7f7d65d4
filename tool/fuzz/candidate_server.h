// A child that replays shrinking's candidates (candidate_channel.h): it
// claims one candidate after another, each played on the module freshly
// loaded, until the tool stops it, a candidate meets a finding or the module
// stays loaded after its unload.
#pragma once

#include <functional>
#include <string>

#include "frame_rules.h"
#include "simulation.h"

namespace gaugebench {

// `say_finding` writes a candidate's finding for the tool before the child
// ends. exit_ok when it ends as it should, else exit_usage with the reason
// on standard error.
int serve_candidates(const std::string &module, const Simulation &simulation, bool strict,
                     const std::string &channel, const std::string &files, int slot,
                     const std::function<void(const RuleFinding &)> &say_finding);

} // namespace gaugebench
