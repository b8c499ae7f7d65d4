// Running module code under the bench's guard, so that a fault or a call of a
// forbidden entry ends the call and not the program.
//
// The resume point is taken with the compiler's own setjmp, which saves the
// frame and stack pointers and nothing of the C run-time. Around the call the
// bench registers an exception frame of its own at the head of the thread's
// SEH chain (fs:[0]), below every frame of the tool and above every frame the
// module registers while it runs. An exception that the module handles under
// its own frames never reaches it; one that reaches it has left the module's
// call unhandled, which is the module's fault as the host would meet it. The
// frame's handler keeps the exception record and jumps back to the resume
// point without unwinding: no module code runs after its fault, not even its
// own termination handlers.
//
// A forbidden entry jumps back to the same point with the module's frames
// still on the stack. Either way the routine stop puts back the stack pointer
// as it was at the bench's call, whatever the module pushed or the entry's
// unknown arguments would have needed popped, and the head of the SEH chain
// with it: the chain leaves out every frame the abandoned code registered,
// which lay in the stack now given up.
#include "call_thunk.h"
#include "gauge_bench.h"
#include "module_threads.h"
#include "service_tables.h"

namespace bench {

namespace {

// An exception registration record as the system reads one (its first two
// fields), and what the handler needs to end the call.
struct GuardFrame {
    void *next;
    void *handler;
    void **resume;
    EXCEPTION_RECORD *seen;
    volatile bool *faulted;
};

void *chain_head() {
    void *head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void set_chain_head(void *head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

// Called by the system's dispatcher for an exception that every frame the
// module registered has passed on.
extern "C" EXCEPTION_DISPOSITION __cdecl guard_handler(EXCEPTION_RECORD *record, void *frame,
                                                       CONTEXT *, void *) {
    // An unwind that passes through (a longjmp of the module's own, say) goes on.
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    GuardFrame *guard = static_cast<GuardFrame *>(frame);
    *guard->seen = *record;
    *guard->faulted = true;
    __builtin_longjmp(guard->resume, 1);
}

} // namespace

struct GaugeHost::Stop {
    void *resume[5];
    std::string routine;
    std::string message;          // a forbidden call's report
    EXCEPTION_RECORD exception = {};
    volatile bool finished = false;
    volatile bool faulted = false;
};

CallResult GaugeHost::run(const std::string &called, void (*body)(void *), void *context) {
    if (CallMonitor *monitor = call_monitor())
        monitor->entering(*this, called);
    const std::string cannot_call = thunk_failure();
    if (!cannot_call.empty()) {
        CallResult result;
        result.end = CallEnd::not_made;
        result.call = called;
        result.report = called + " was not made: " + cannot_call + ", the bench's own failure";
        return finish(result);
    }
    Stop stop;
    stop.routine = called;
    std::string broken;
    std::string *const outer_note = note_broken_conventions_in(&broken);
    const CpuState cpu = save_cpu_state();
    Stop *const outer = stop_;
    stop_ = &stop;
    running_hosts().push_back(this);
    note_running_call(this, called);
    GuardFrame frame = {chain_head(), reinterpret_cast<void *>(&guard_handler), stop.resume,
                        &stop.exception, &stop.faulted};
    void *const outer_chain = frame.next;
    set_chain_head(&frame);
    if (__builtin_setjmp(stop.resume) == 0) {
        body(context);
        stop.finished = true;
    }
    set_chain_head(outer_chain);
    // A fault or a stop jumped here from inside the module's code: the CPU
    // state is whatever that code left.
    if (!stop.finished)
        restore_cpu_state(cpu);
    note_broken_conventions_in(outer_note);
    running_hosts().pop_back();
    stop_ = outer;
    if (running_hosts().empty())
        note_running_call(nullptr, "");
    else if (running_hosts().back()->stop_)
        note_running_call(running_hosts().back(), running_hosts().back()->stop_->routine);

    CallResult result;
    result.call = called;
    if (stop.faulted) {
        result.end = CallEnd::faulted;
        result.report = called + " faulted: " + exception_text(stop.exception);
    } else if (!stop.finished) {
        result.end = CallEnd::forbidden_entry;
        result.report = stop.message;
    } else if (!broken.empty()) {
        result.end = CallEnd::broke_convention;
        result.report = called + " " + broken;
    }
    return finish(result);
}

// serve() hands a forbidden call only to a host whose routine runs, so there
// is always a resume point. Every temporary of the message is gone before
// the jump, which runs no destructor on its way.
void GaugeHost::abandon(const ServiceCall &call) {
    stop_->message = stop_->routine + " called PanelServices entry " + std::to_string(call.entry) +
                     ", which no module may call";
    __builtin_longjmp(stop_->resume, 1);
}

} // namespace bench
