// Playing a session's set, click and hold steps against an installed module
// and the stand-in simulation, the one way `run` and `fuzz` play them: a set
// writes its value; a press meets the gauge where the host's hit test says,
// and its event goes to the simulation once, or as often as the host
// repeats it over a hold (press_repeat.h); then one frame runs as the host
// runs it (host_frame.h).
#pragma once

#include <stdint.h>

#include <functional>

#include "gauge_bench.h"
#include "session_step.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

// What a press met: the area's event, help id and cursor (-1: no area), and
// how many times its event went out.
struct Press {
    uint32_t event = 0;
    uint32_t help = 0;
    int cursor = -1;
    int events = 0;
};

// The press at a gauge pixel held for `frames` frames (1: a click).
Press press_gauge(bench::GaugeHost &host, int x, int y, int frames);

// A set, click or hold step and its frame (any other step plays nothing);
// a click's or a hold's press. An event that is not in the simulation table
// changes nothing and is told to `unknown_event`, if given, before the
// frame. A call that does not return ends the run with its report
// (call_guard.h).
Press play_step(bench::GaugeHost &host, const Simulation &simulation, VariableValues &values,
                const SessionStep &step, const std::function<void(uint32_t event)> &unknown_event = {});

} // namespace gaugebench
