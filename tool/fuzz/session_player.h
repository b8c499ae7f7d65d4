// Playing fuzz steps against an installed module and the stand-in
// simulation, as `run` plays the same script lines (step_player.h), then
// checking by the rules the calls that the step's frame made. A call that does not
// return ends the process with its report, as in every command.
#pragma once

#include <optional>

#include "frame_rules.h"
#include "session_step.h"
#include "gauge_bench.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

class SessionPlayer {
public:
    // Turns the judging of the host's calls on (frame_rules.h).
    SessionPlayer(bench::GaugeHost &host, const Simulation &simulation, bool warnings);
    // One step and its frame; the first rule it breaks, if any.
    std::optional<RuleFinding> play(const SessionStep &step);

private:
    bench::GaugeHost &host_;
    const Simulation &simulation_;
    bool warnings_;
    VariableValues values_;
};

} // namespace gaugebench
