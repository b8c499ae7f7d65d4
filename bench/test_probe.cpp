// The test-only hooks that need the bench's tables.
#include "test_probe.h"

#include "service_tables.h"

namespace bench::testing {

PanelServices *Probe::table(int which) { return service_table(which); }

void Probe::connect(GaugeHost &host, int table) { host.connect_table(table); }

void Probe::record_calls(GaugeHost &host, bool on) {
    host.recording_ = on;
    if (!on)
        host.calls_.clear();
}

} // namespace bench::testing
