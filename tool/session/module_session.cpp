// Opening a module and running its life cycle. A call that does not return
// never comes back here: the call guard ends the run with its report.
#include "module_session.h"

#include "call_guard.h"
#include "command_line.h"
#include "gauge_choice.h"
#include "module_guard.h"
#include "private_copy.h"
#include "program_end.h"
#include "tool_output.h"
#include "usage_error.h"

namespace gaugebench {

bool load_module(bench::GaugeHost &host, const std::string &path, std::string &why,
                 const std::string &given_copy) {
    guard_module_calls();
    std::string copy = given_copy;
    if (copy.empty() && !private_copy(path, copy, why))
        return false;
    if (!host.load(path.c_str(), copy.c_str())) {
        why = host.error();
        return false;
    }
    return true;
}

bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why,
                 const std::string &given_copy) {
    if (!load_module(host, path, why, given_copy))
        return false;
    select_chosen_gauge(host);
    return true;
}

void select_chosen_gauge(bench::GaugeHost &host) {
    std::string why, note;
    if (!select_gauge_by_choice(host, chosen_gauge(), why, note)) {
        // A gauge the module lacks is a usage error: said, and the run ends
        // with the module let go.
        host.release();
        usage_error("", why);
        finish_program(exit_usage);
        ExitProcess(exit_usage);
    }
    if (!note.empty())
        write_err(note + "\n");
}

void or_end_run(const bench::GaugeHost &host, bool returned) {
    if (!returned)
        end_with_report(host.path() + ": " + host.error());
}

void start_module_or_end_run(bench::GaugeHost &host) {
    host.connect();
    or_end_run(host, host.module_init());
}

void start_selected_gauge_or_end_run(bench::GaugeHost &host) {
    or_end_run(host, host.install(0));
    or_end_run(host, host.initialize());
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
}

void stop_selected_gauge_or_end_run(bench::GaugeHost &host) { or_end_run(host, host.kill()); }

void stop_module_or_end_run(bench::GaugeHost &host) { or_end_run(host, host.module_deinit()); }

void start_gauge_or_end_run(bench::GaugeHost &host) {
    start_module_or_end_run(host);
    start_selected_gauge_or_end_run(host);
}

void stop_gauge_or_end_run(bench::GaugeHost &host) {
    stop_selected_gauge_or_end_run(host);
    stop_module_or_end_run(host);
}

} // namespace gaugebench
