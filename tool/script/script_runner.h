// Playing scripts (session_step.h) against a module and the stand-in
// simulation, step by step, with a verdict for each expect line.
// A relative FILE is relative to the script's folder.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "gauge_bench.h"
#include "script_reader.h"
#include "simulation.h"

namespace gaugebench {

// What one expect line found.
struct ExpectVerdict {
    int line;
    std::string command;
    bool passed;
    std::string expected;  // "lamp 0x6A on", "event 0x10106 (65798)"
    std::string seen;      // "off", "0x10157 (65879)"
};

struct ScriptOutcome {
    std::vector<ExpectVerdict> verdicts;
    int passed = 0, failed = 0;
    std::vector<std::string> notes;  // "SCRIPT:LINE: event ... is not in the simulation table ..."
    std::string stopped;  // why the run stopped early; empty if it ran to the end
    // What each gauge's stay showed besides the expects (its resources
    // growing frame after frame): the module's path and the warning.
    std::vector<std::pair<std::string, bench::Finding>> findings;
};

// A gauge a script plays against: one module alone (its name empty), or a
// gauge of a panel. The gauges of one run share the simulation's values, as
// the gauges of one panel do; each sends its events through its own table.
// Several gauges of one module share its host, each by its place in the
// module's list, selected before each step that addresses it.
struct ScriptGauge {
    std::string name;
    bench::GaugeHost *host;
    const Simulation *simulation;
    size_t index = 0;  // the gauge's place in its module's list, from 0
};

// The gauge of that name (panel names are read in any case); null for none.
const ScriptGauge *find_gauge(const std::vector<ScriptGauge> &gauges, const std::string &name);

// "SCRIPT:LINE: ..." for each gauge line that names no gauge of the run.
std::vector<std::string> gauge_line_errors(const std::string &path, const std::vector<SessionStep> &steps,
                                           const std::vector<ScriptGauge> &gauges);

// The tables the script's simulation lines name, their files taken beside
// the script: one FILE for a run of one module, NAME=FILE for a gauge of a
// panel. "SCRIPT:LINE: ..." in `errors` for each line that does not fit.
std::vector<std::string> script_tables(const std::string &path, const std::vector<SessionStep> &steps, bool panel,
                                       std::vector<std::string> &errors);

// Plays the steps, from the first gauge on; every failed expect and every
// note is also printed as a line "SCRIPT:LINE: ..." on standard output unless
// `quiet`.
ScriptOutcome play_script(const std::vector<ScriptGauge> &gauges, const std::string &path,
                          const std::vector<SessionStep> &steps, bool quiet);

} // namespace gaugebench
