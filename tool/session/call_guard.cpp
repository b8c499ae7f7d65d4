#include "call_guard.h"

#include "gauge_bench.h"
#include "module_guard.h"
#include "module_watch.h"

namespace gaugebench {

namespace {

class CallGuard final : public bench::CallMonitor {
public:
    void entering(const bench::GaugeHost &host, const std::string &call) override {
        note_call(host.path(), call);
    }
    void ended(const bench::GaugeHost &host, const bench::CallResult &result) override {
        if (!result.returned())
            end_with_report(host.path() + ": " + result.report);
        note_call_end();
    }
};

LONG WINAPI on_unhandled(EXCEPTION_POINTERS *pointers) {
    const std::string fault = " faulted: " + bench::exception_text(*pointers->ExceptionRecord);
    // A thread that module code started is the module's, whatever runs now.
    std::string file, thread;
    if (bench::module_thread_named(GetCurrentThreadId(), file, thread))
        end_with_report(file + ": " + thread + fault + " [call-faulted]");
    end_with_report(call_in_progress("the tool, working on the module,") + fault + " [call-faulted]");
}

} // namespace

void guard_module_calls() {
    static CallGuard guard;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    start_guard();
    SetUnhandledExceptionFilter(on_unhandled);
    bench::monitor_calls(&guard);
    bench::search_left_handlers(true);
}

} // namespace gaugebench
