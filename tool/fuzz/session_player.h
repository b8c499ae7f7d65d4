// Playing fuzz steps against an installed module and the stand-in
// simulation, as `run` plays the same script lines: a set writes its value,
// a click's event goes to the simulation, then one frame runs as the host
// runs it and the calls it made are checked by the rules. A call that does not
// return ends the process with its report, as in every command.
#pragma once

#include <optional>

#include "frame_rules.h"
#include "fuzz_step.h"
#include "gauge_bench.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

class SessionPlayer {
public:
    // Turns the judging of the host's calls on (frame_rules.h).
    SessionPlayer(bench::GaugeHost &host, const Simulation &simulation, bool warnings);
    // One step and its frame; the first rule it breaks, if any.
    std::optional<RuleFinding> play(const FuzzStep &step);

private:
    bench::GaugeHost &host_;
    const Simulation &simulation_;
    bool warnings_;
    VariableValues values_;
};

} // namespace gaugebench
