// The one way into module code: the address checked, the call run under the
// guard (routine_stop.cpp), its result kept and shown to the monitor.
#include "gauge_bench.h"
#include "module_headers.h"
#include "service_tables.h"

namespace bench {

namespace {

CallMonitor *monitor = nullptr;

} // namespace

void monitor_calls(CallMonitor *chosen) { monitor = chosen; }
CallMonitor *call_monitor() { return monitor; }

bool GaugeHost::in_code(const void *p) const { return module_ && in_code_section(module_, p); }

CallResult GaugeHost::call(const std::string &name, const void *code, void (*body)(void *),
                           void *context) {
    const std::string called = code ? name + " at " + code_address(code) : name;
    if (code && !in_code(code))
        return refuse(called);
    return run(called, body, context);
}

CallResult GaugeHost::refuse(const std::string &called) {
    CallResult result;
    result.end = CallEnd::outside_code;
    result.call = called;
    result.report = called + " lies outside the module's code";
    return finish(result);
}

std::string GaugeHost::callback_given() const {
    return in_callback_ ? ", given " + value_text(callback_given_) : std::string();
}

// A callback's report ends with the value it was given (a text buffer's
// fault says it already).
CallResult GaugeHost::finish(CallResult result) {
    if (!result.returned() && result.report.find(", given ") == std::string::npos)
        result.report += callback_given();
    if (!result.returned())
        error_ = result.report += rule_tag(call_rule(result));
    last_call_ = result;
    if (monitor)
        monitor->ended(*this, result);
    return result;
}

} // namespace bench
