// A module opened as the host opens it: loaded by the bench, which runs its
// DLL entry function, its format checks and the dry install, and the life
// cycle up to draw. Every call into the module's code goes through the
// bench's guarded path; the first one that does not return ends the run with
// its report (call_guard.h). So in the tool a call into module code either
// returns having returned, or not at all: what may end the run is named so
// ("..._or_end_run"), and the one result a caller acts on, open_module's, is
// [[nodiscard]].
#pragma once

#include <string>

#include "gauge_bench.h"

namespace gaugebench {

// Guards the calls, loads the module and runs the bench's format checks.
// False with why (the bench's error naming the record) if the module breaks
// the format.
// The module runs from a private copy of the file (files/private_copy.h);
// with `copy` given, from that copy, which another process made: the
// reports name `path` all the same.
[[nodiscard]] bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why,
                               const std::string &copy = {});

// The same without a gauge chosen: the first is selected, and a panel line
// or a script chooses one of the module's gauges after.
[[nodiscard]] bool load_module(bench::GaugeHost &host, const std::string &path, std::string &why,
                               const std::string &copy = {});

// Selects the gauge that --gauge chose (or the first); a choice the module
// lacks is a usage error that ends the run, the module let go.
void select_chosen_gauge(bench::GaugeHost &host);

// Takes the result of one of the host's routines: false, a call that did not
// return, has ended the run already (the call guard saw it), or the host
// refused the call before any module code ran ("no module is loaded"), and
// the run ends here with the host's error. Returns only when it returned.
void or_end_run(const bench::GaugeHost &host, bool returned);

// The life cycle as the host runs it before the first frame: module_init,
// install, initialize, update, generate; and, to close, kill and module_deinit.
void start_gauge_or_end_run(bench::GaugeHost &host);
void stop_gauge_or_end_run(bench::GaugeHost &host);
// The halves of the module and of one gauge, for a module of which several
// gauges live at once: module_init once, then each gauge's install,
// initialize, update and generate (the gauge selected); each gauge's kill,
// then module_deinit once.
void start_module_or_end_run(bench::GaugeHost &host);
void start_selected_gauge_or_end_run(bench::GaugeHost &host);
void stop_selected_gauge_or_end_run(bench::GaugeHost &host);
void stop_module_or_end_run(bench::GaugeHost &host);

} // namespace gaugebench
