// The host's threads: the host starts and ends threads all the time, and
// each start and end runs the module's DLL entry in that thread
// (DLL_THREAD_ATTACH, DLL_THREAD_DETACH). After the load the bench starts
// and ends one thread of its own, inside a guarded call, so that those two
// calls are judged as every other call into the module is. The loader makes
// them, not the bench: a fault there never reaches the bench's exception
// frame (wine's loader takes it and goes on; Windows' would end the
// process). A vectored handler of the bench's, for that thread alone, sees
// the fault first. It leaves alone an exception that a frame of the
// module's own is there to handle, as the guard does.
#include "gauge_bench.h"
#include "module_headers.h"

namespace bench {

namespace {

struct HostThread {
    uintptr_t base;
    size_t size;
    volatile DWORD id;
    volatile bool running; // its start routine runs: no DLL entry call now
    volatile bool faulted;
    EXCEPTION_RECORD exception;
};

HostThread *volatile watched = nullptr;

bool in_image(const HostThread &t, const void *p) {
    return reinterpret_cast<uintptr_t>(p) - t.base < t.size;
}

// The handler of the first exception frame on this thread's chain.
const void *first_frame_handler() {
    void **head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head && head != reinterpret_cast<void **>(-1) ? head[1] : nullptr;
}

LONG CALLBACK watch_entry(EXCEPTION_POINTERS *pointers) {
    HostThread *const t = watched;
    if (!t || t->id != GetCurrentThreadId() || t->running || t->faulted)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD &record = *pointers->ExceptionRecord;
    const bool executing_nowhere = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
                                   record.NumberParameters >= 2 &&
                                   record.ExceptionInformation[0] == 8;
    if ((in_image(*t, record.ExceptionAddress) || executing_nowhere) &&
        !in_image(*t, first_frame_handler())) {
        t->exception = record;
        t->faulted = true;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI host_thread(void *p) {
    auto *t = static_cast<HostThread *>(p);
    t->running = true;
    MemoryBarrier();
    t->running = false; // its end runs the DLL entry again
    return 0;
}

} // namespace

bool GaugeHost::start_and_end_host_thread(const std::string &entry_call) {
    HostThread t = {reinterpret_cast<uintptr_t>(image_), image_size_, 0, false, false, {}};
    const std::string called = entry_call + ", as a thread of the host starts and ends";
    auto body = [&] {
        void *const handler = AddVectoredExceptionHandler(1, watch_entry);
        watched = &t;
        DWORD id = 0;
        HANDLE thread = CreateThread(nullptr, 0, host_thread, &t, CREATE_SUSPENDED, &id);
        if (thread) {
            t.id = id;
            ResumeThread(thread);
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        watched = nullptr;
        RemoveVectoredExceptionHandler(handler);
    };
    if (!call(called, nullptr, body).returned())
        return false;
    if (!t.faulted)
        return true;
    CallResult result;
    result.end = CallEnd::faulted;
    result.call = called;
    result.report = called + " faulted: " + exception_text(t.exception);
    return finish(result).returned();
}

} // namespace bench
