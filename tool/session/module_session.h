// A module opened as the host opens it: loaded by the bench, which runs its
// DLL entry function, its format checks and the dry install, and the life
// cycle up to draw. Every call into the module's code goes through the
// bench's guarded path; the first one that does not return ends the run with
// its report (call_guard.h).
#pragma once

#include <string>

#include "gauge_bench.h"

namespace gaugebench {

// Guards the calls, loads the module and runs the bench's format checks.
// False with why (the bench's error naming the record) if the module breaks
// the format.
bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why);

// The life cycle as the host runs it before the first frame: module_init,
// install, initialize, update, generate; and, to close, kill and module_deinit.
void start_gauge(bench::GaugeHost &host);
void stop_gauge(bench::GaugeHost &host);

} // namespace gaugebench
