// The gauges a run plays its script against: one module file, or every gauge
// of a panel file's first window that names one, each opened as the host
// opens it with its own simulation table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gauge_bench.h"
#include "script_runner.h"
#include "simulation.h"

namespace gaugebench {

struct RunGauges {
    std::vector<std::unique_ptr<bench::GaugeHost>> hosts;
    std::vector<std::unique_ptr<Simulation>> tables;
    std::vector<ScriptGauge> gauges;  // as the script runner takes them
};

// The table a module's clicks go through: `table` if given, else the one
// in the program's folder (an empty one, said on standard error, if there is
// none). False after printing why.
bool load_run_table(const std::string &module, const std::string &table, Simulation &simulation);

// Opens one module; false after printing why, with the exit code to give.
bool open_run_module(const std::string &module, const std::string &table, RunGauges &out, int &exit_code);

// Opens the gauges of the panel's first window that names a gauge (module
// files looked for beside the panel file, then in `gauges_dirs`); `tables`
// holds NAME=FILE for gauges that take another table than their own. A gauge
// that cannot be run is said on standard error with the panel's other
// problems, and left out. False after printing why (no gauge can run).
bool open_run_panel(const std::string &panel, const std::vector<std::string> &gauges_dirs,
                    const std::vector<std::string> &tables, RunGauges &out, int &exit_code);

} // namespace gaugebench
