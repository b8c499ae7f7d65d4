// Opening a module and running its life cycle. A call that does not return
// never comes back here: the call guard ends the run with its report.
#include "module_session.h"

#include "call_guard.h"
#include "module_guard.h"
#include "private_copy.h"

namespace gaugebench {

bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why,
                 const std::string &given_copy) {
    guard_module_calls();
    std::string copy = given_copy;
    if (copy.empty() && !private_copy(path, copy, why))
        return false;
    if (host.load(path.c_str(), copy.c_str()))
        return true;
    why = host.error();
    return false;
}

void or_end_run(const bench::GaugeHost &host, bool returned) {
    if (!returned)
        end_with_report(host.path() + ": " + host.error());
}

void start_gauge_or_end_run(bench::GaugeHost &host) {
    host.connect();
    or_end_run(host, host.module_init());
    or_end_run(host, host.install(0));
    or_end_run(host, host.initialize());
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
}

void stop_gauge_or_end_run(bench::GaugeHost &host) {
    or_end_run(host, host.kill());
    or_end_run(host, host.module_deinit());
}

} // namespace gaugebench
