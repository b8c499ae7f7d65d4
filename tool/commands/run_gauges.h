// The gauges a run plays its script against: one module file (its gauge that
// --gauge chose, and each gauge the script's gauge lines name), or every
// gauge of a panel file's first window that names one, each with its own
// simulation table. Each module is loaded once, as the host loads it, and
// each of its gauges started once however often the panel places it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gauge_bench.h"
#include "script_runner.h"
#include "simulation.h"

namespace gaugebench {

struct RunGauges {
    std::vector<std::unique_ptr<bench::GaugeHost>> hosts;  // one for each module
    std::vector<std::unique_ptr<Simulation>> tables;
    std::vector<ScriptGauge> gauges;  // as the script runner takes them
};

// The table a module's clicks go through: `table` if given, else the one
// in the program's folder (an empty one, said on standard error, if there is
// none). False after printing why.
bool load_run_table(const std::string &module, const std::string &table, Simulation &simulation);

// Opens one module; false after printing why, with the exit code to give.
bool open_run_module(const std::string &module, const std::string &table, RunGauges &out, int &exit_code);

// In a run of one module: each gauge that a gauge line of the script names
// (its name without case, or its place from 1) becomes a gauge of the run,
// named as the line names it. "SCRIPT:LINE: ..." for each the module lacks.
std::vector<std::string> add_named_gauges(const std::string &script, const std::vector<SessionStep> &steps,
                                          RunGauges &run);

// Opens the gauges of the panel's first window that names a gauge (module
// files looked for beside the panel file, then in `gauges_dirs`); `tables`
// holds NAME=FILE for gauges that take another table than their own. A gauge
// that cannot be run is said on standard error with the panel's other
// problems, and left out. False after printing why (no gauge can run).
bool open_run_panel(const std::string &panel, const std::vector<std::string> &gauges_dirs,
                    const std::vector<std::string> &tables, RunGauges &out, int &exit_code);

// The life cycle of every gauge of the run: each module's init, then each
// gauge's install to generate, once however many names reach it; to close,
// each gauge's kill, then each module's deinit.
void start_run_gauges(RunGauges &run);
void stop_run_gauges(RunGauges &run);

} // namespace gaugebench
