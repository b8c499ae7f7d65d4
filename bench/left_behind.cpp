// The search for handlers left in a module's former image (left_behind.h).
#include "left_behind.h"

#include <windows.h>

namespace bench {

namespace {

// Not a system code: bit 29 marks an application's own.
constexpr DWORD probe_code = 0xE0B4C401;

struct Probe {
    uintptr_t base;
    size_t size;
    DWORD thread;
    const void *met;
    void *resume[5];
};

Probe *volatile probe = nullptr;
bool searching = false;

bool probing_here() { return probe && probe->thread == GetCurrentThreadId(); }

// At the head of the list: a call into the former image faults there,
// executing an address the image held; the search ends at once.
LONG CALLBACK at_head(EXCEPTION_POINTERS *pointers) {
    const EXCEPTION_RECORD &record = *pointers->ExceptionRecord;
    if (!probing_here() || record.ExceptionCode == probe_code)
        return EXCEPTION_CONTINUE_SEARCH;
    const uintptr_t at = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
    if (at - probe->base < probe->size) {
        probe->met = record.ExceptionAddress;
        __builtin_longjmp(probe->resume, 1);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// At the end: every handler before it passed the bench's exception on.
LONG CALLBACK at_end(EXCEPTION_POINTERS *pointers) {
    if (probing_here() && pointers->ExceptionRecord->ExceptionCode == probe_code)
        return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void search_left_handlers(bool on) { searching = on; }
bool searching_left_handlers() { return searching; }

const void *filter_left_in(uintptr_t base, size_t size) {
    const LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(current);
    const uintptr_t at = reinterpret_cast<uintptr_t>(current);
    return current && at - base < size ? reinterpret_cast<const void *>(current) : nullptr;
}

const void *vectored_handler_left_in(uintptr_t base, size_t size) {
    Probe here = {base, size, GetCurrentThreadId(), nullptr, {}};
    void *const head = AddVectoredExceptionHandler(1, at_head);
    void *const end = AddVectoredExceptionHandler(0, at_end);
    probe = &here;
    if (__builtin_setjmp(here.resume) == 0)
        RaiseException(probe_code, 0, 0, nullptr);
    probe = nullptr;
    RemoveVectoredExceptionHandler(end);
    RemoveVectoredExceptionHandler(head);
    return here.met;
}

} // namespace bench
