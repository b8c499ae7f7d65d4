// The bench's two PanelServices tables, and the host that their entries
// report to.
#pragma once

#include "gauge_bench.h"

namespace bench {

// Table 0 or 1. Every entry is a routine of its own that records its call.
PanelServices *service_table(int table);

// The GaugeHost driving a module at the moment; the table entries record
// into it. One host drives at a time.
GaugeHost *&driving_host();

} // namespace bench
