// Opening a module and running its life cycle. A call that does not return
// never comes back here: the call guard ends the run with its report.
#include "module_session.h"

#include "call_guard.h"
#include "private_copy.h"

namespace gaugebench {

bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why) {
    guard_module_calls();
    std::string copy;
    if (!private_copy(path, copy, why))
        return false;
    if (host.load(path.c_str(), copy.c_str()))
        return true;
    why = host.error();
    return false;
}

void start_gauge(bench::GaugeHost &host) {
    host.connect();
    host.module_init();
    host.install(0);
    host.initialize();
    host.update();
    host.generate(0);
}

void stop_gauge(bench::GaugeHost &host) {
    host.kill();
    host.module_deinit();
}

} // namespace gaugebench
