// Running module code so that a call of a forbidden entry can stop it. The
// resume point is taken with the compiler's own setjmp, which saves the
// frame and stack pointers and nothing of the C run-time: the entry jumps
// back to it with the module's frames still on the stack, and the stack
// pointer is put back as it was at the bench's call, whatever the module
// pushed or the entry's unknown arguments would have needed popped.
#include "gauge_bench.h"
#include "service_tables.h"

namespace bench {

struct GaugeHost::Stop {
    void *resume[5];
    std::string routine;
    std::string message;
    volatile bool finished = false;
};

bool GaugeHost::run(const std::string &routine, void (*call)(void *), void *context) {
    if (!gauge_)
        return fail(routine + ": no module is loaded");
    Stop stop;
    stop.routine = routine;
    Stop *const outer = stop_;
    stop_ = &stop;
    running_hosts().push_back(this);
    if (__builtin_setjmp(stop.resume) == 0) {
        call(context);
        stop.finished = true;
    }
    running_hosts().pop_back();
    stop_ = outer;
    return stop.finished || fail(stop.message);
}

// Every temporary of the message is gone before the jump, which runs no
// destructor on its way.
void GaugeHost::abandon(const ServiceCall &call) {
    const char *what = ", which no module may call";
    if (!stop_) {
        error_ = "PanelServices entry " + std::to_string(call.entry) + " was called" + what;
        return;
    }
    stop_->message = stop_->routine + " called PanelServices entry " + std::to_string(call.entry) + what;
    __builtin_longjmp(stop_->resume, 1);
}

} // namespace bench
