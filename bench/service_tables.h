// The bench's two PanelServices tables, and how a call through them finds
// the host it belongs to.
#pragma once

#include "gauge_bench.h"

namespace bench {

// Table 0 or 1. Every entry is a routine of its own that hands its call to serve().
PanelServices *service_table(int table);

// Every GaugeHost alive, and those running module code now, innermost last.
std::vector<GaugeHost *> &live_hosts();
std::vector<GaugeHost *> &running_hosts();

// The monitor set with monitor_calls(); null for none.
CallMonitor *call_monitor();

// Gives a call to the host whose module it came from: the host whose root
// element, mouse-area list or gauge header is among its arguments, else the
// host running module code now. A call of an entry that no module may call
// stops that host's routine; one that no host owns is dropped.
void serve(const ServiceCall &call);

} // namespace bench
