// A module opened as the host opens it, with every call into its code guarded:
// its DLL entry function, the bench's checks and dry install, and the life
// cycle up to draw. Each routine is first checked to lie in the module's code.
#pragma once

#include <string>

#include "gauge_bench.h"

namespace gaugebench {

// Names `path` in every guard report, loads the module and runs the bench's
// format checks. False with why (the bench's error naming the record) if the
// module breaks the format; a fault in its code ends the process with a report.
bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why);

// The life cycle as the host runs it before the first frame: module_init,
// install, initialize, update, generate; and, to close, kill and module_deinit.
void start_gauge(bench::GaugeHost &host);
void stop_gauge(bench::GaugeHost &host);

// "element 3 (a lamp)", "element 5 (a readout)": how reports name an element
// of the root's children (the root is element 0).
std::string element_name(const bench::GaugeHost &host, size_t element);

} // namespace gaugebench
