// A gauge's second life in the same load. A host that closes and opens a
// panel window, or reloads an aircraft, kills its gauges and installs them
// again without unloading the module: each must then install, run and die
// as it did the first time. check lives each gauge twice.
#pragma once

#include <optional>
#include <vector>

#include "gauge_bench.h"
#include "report_record.h"

namespace gaugebench {

// Installs, runs and kills the gauge again, on a host whose first life
// ended with its kill; every callback called as in the first life, whose
// answers are `first`. The first difference as a finding of the rule
// second-life-differs, its words starting "second life: "; none if the
// second life was the first's. A call that does not return ends the run
// with a report that names the life.
std::optional<bench::Finding> live_second_time(bench::GaugeHost &host,
                                               const std::vector<RecordDescription> &first);

} // namespace gaugebench
