#include "call_guard.h"

#include "gauge_bench.h"
#include "module_guard.h"
#include "module_watch.h"
#include "process_state.h"
#include "rules.h"

namespace gaugebench {

namespace {

// "second life: " while a gauge lives a second time in the same load; every
// report of a call then names the life.
std::string life;

class CallGuard final : public bench::CallMonitor {
public:
    void entering(const bench::GaugeHost &host, const std::string &call) override {
        note_call(host.path(), life + call, host.callback_given());
    }
    void ended(const bench::GaugeHost &host, const bench::CallResult &result) override {
        if (!result.returned())
            end_with_report(host.path() + ": " + life + result.report);
        // The host's state is the host's: the first call that changes it ends
        // the run, and the next module starts in a fresh process.
        const std::string changed = process_state_change();
        if (!changed.empty())
            end_with_report(host.path() + ": " + life + result.call + " changed " + changed +
                            host.callback_given() + bench::rule_tag("process-state-changed"));
        note_call_end();
    }
};

LONG WINAPI on_unhandled(EXCEPTION_POINTERS *pointers) {
    const std::string fault = " faulted: " + bench::exception_text(*pointers->ExceptionRecord);
    // A thread that module code started is the module's, whatever runs now.
    std::string file, thread;
    if (bench::module_thread_named(GetCurrentThreadId(), file, thread))
        end_with_report(file + ": " + thread + fault + " [call-faulted]");
    end_with_report(call_in_progress("the tool, working on the module,") + fault + given_in_progress() +
                    " [call-faulted]");
}

} // namespace

void name_calls_of_life(const std::string &words) { life = words; }

void guard_module_calls() {
    static CallGuard guard;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    start_guard();
    keep_process_state();
    SetUnhandledExceptionFilter(on_unhandled);
    bench::monitor_calls(&guard);
    bench::search_left_handlers(true);
}

} // namespace gaugebench
