// Which threads are the module's (module_threads.h). The TLS callback is the
// program's own: mingw's start-up code lists every PIMAGE_TLS_CALLBACK placed
// in a .CRT$XL? section in the program's TLS directory, and the system calls
// each for DLL_THREAD_ATTACH in every new thread, before the thread's start
// routine and before the DLL entry functions of its libraries.
#include "module_threads.h"

#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>

#include "module_headers.h"

namespace bench {

namespace {

// A loaded module's image, as the TLS callback matches start addresses.
struct Image {
    const GaugeHost *volatile host; // null: a free record
    uintptr_t base;
    size_t size;
    char path[1024];
};

constexpr int image_count = 32;
constexpr int thread_count = 256;

Image images[image_count];
ModuleThread threads[thread_count];
volatile LONG threads_used = 0;

// The calls into module code, the last span_count of them, with the system
// times at which each began and ended: a thread of the module's was started
// by the call whose span holds the thread's creation time, also when the
// bench first sees the thread long after that call (a thread is scheduled
// whenever the system likes). Written by the thread that makes the calls,
// read by any.
struct CallSpan {
    const GaugeHost *volatile host; // null while the record is rewritten
    volatile ULONGLONG began, ended;
    char call[512];
};

constexpr int span_count = 64;
CallSpan spans[span_count];
volatile LONG spans_used = 0;
LONG open_span = -1;

ULONGLONG system_time() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ULONGLONG(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// The call of the host's whose span holds the thread's creation time; "" for none.
void call_that_started(HANDLE thread, const GaugeHost *host, char *call, size_t size) {
    call[0] = 0;
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return;
    const ULONGLONG at = ULONGLONG(created.dwHighDateTime) << 32 | created.dwLowDateTime;
    const LONG used = spans_used;
    for (LONG i = used - 1; i >= 0 && i >= used - span_count; --i) {
        const CallSpan &span = spans[i % span_count];
        if (span.host == host && span.began <= at && at <= span.ended) {
            snprintf(call, size, "%s", span.call);
            return;
        }
    }
}

void copy(char *to, size_t size, const char *text) { snprintf(to, size, "%s", text); }

using QueryThread = LONG(NTAPI *)(HANDLE, int, void *, ULONG, ULONG *);
constexpr int thread_start_address_class = 9; // ThreadQuerySetWin32StartAddress

const void *start_address(HANDLE thread) {
    static const QueryThread query = reinterpret_cast<QueryThread>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    void *start = nullptr;
    if (!query || query(thread, thread_start_address_class, &start, sizeof start, nullptr) != 0)
        return nullptr;
    return start;
}

const void *start_address_of_this_thread() { return start_address(GetCurrentThread()); }

// A record for a thread of the module's; null when every record is taken.
ModuleThread *new_record(DWORD id, const void *start, const Image &owner) {
    const LONG slot = InterlockedIncrement(&threads_used) - 1;
    if (slot >= thread_count)
        return nullptr;
    ModuleThread &thread = threads[slot];
    thread.id = id;
    thread.handle = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, id);
    thread.start = start;
    copy(thread.path, sizeof thread.path, owner.path);
    call_that_started(thread.handle, owner.host, thread.call, sizeof thread.call);
    MemoryBarrier();
    thread.host = owner.host;
    return &thread;
}

bool known(DWORD id) {
    const LONG used = threads_used < thread_count ? threads_used : thread_count;
    for (LONG i = 0; i < used; ++i)
        if (threads[i].id == id)
            return true;
    return false;
}

bool starts_in_program(const void *start);

void note_new_thread() {
    const void *start = start_address_of_this_thread();
    const uintptr_t at = reinterpret_cast<uintptr_t>(start);
    const Image *owner = nullptr;
    for (const Image &image : images)
        if (image.host && at - image.base < image.size)
            owner = &image;
    // One that a call into a module started, wherever it starts, is found
    // now, while that call's span is among the last ones kept: the unload's
    // search comes after many more calls (a check's frames, a long view).
    char call[512];
    for (const Image &image : images)
        if (!owner && image.host && !starts_in_program(start)) {
            call_that_started(GetCurrentThread(), image.host, call, sizeof call);
            if (call[0])
                owner = &image;
        }
    if (!owner || known(GetCurrentThreadId()))
        return; // the bench's own or the system's, or found already by the unload's search
    new_record(GetCurrentThreadId(), start, *owner);
}

// True if the thread starts in the program's own image: one of the bench's
// or the tool's threads.
bool starts_in_program(const void *start) {
    static const uintptr_t base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    static const size_t size = image_size(reinterpret_cast<HMODULE>(base));
    return reinterpret_cast<uintptr_t>(start) - base < size;
}

// Every thread of the process whose start address lies in the host's
// image, also one that has not run a single instruction yet (and so has not
// met the TLS callback), is the module's; so is one that a call into the
// module started (its creation time lies in the call's span) wherever it
// starts, but in the program's own image.
void find_threads_of(const GaugeHost *host) {
    const Image *owner = nullptr;
    for (const Image &image : images)
        if (image.host == host)
            owner = &image;
    if (!owner)
        return;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId() || known(entry.th32ThreadID))
            continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        const void *start = start_address(thread);
        char call[512];
        call_that_started(thread, host, call, sizeof call);
        CloseHandle(thread);
        if (reinterpret_cast<uintptr_t>(start) - owner->base < owner->size ||
            (call[0] && !starts_in_program(start)))
            new_record(entry.th32ThreadID, start, *owner);
    }
    CloseHandle(snapshot);
}

void note_thread_end() {
    const DWORD id = GetCurrentThreadId();
    const LONG used = threads_used < thread_count ? threads_used : thread_count;
    for (LONG i = 0; i < used; ++i)
        if (threads[i].id == id)
            threads[i].ended = 1;
}

void NTAPI on_thread(void *, DWORD reason, void *) {
    if (reason == DLL_THREAD_ATTACH)
        note_new_thread();
    else if (reason == DLL_THREAD_DETACH)
        note_thread_end();
}

} // namespace

} // namespace bench

// In the program's TLS directory, between mingw's __xl_a and __xl_z.
extern "C" {
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK bench_thread_callback =
    bench::on_thread;
}

namespace bench {

const ModuleThread *module_thread(DWORD thread_id) {
    const LONG used = threads_used < thread_count ? threads_used : thread_count;
    for (LONG i = 0; i < used; ++i)
        if (threads[i].id == thread_id && threads[i].host)
            return &threads[i];
    return nullptr;
}

std::string thread_name(const ModuleThread &thread) {
    std::string name = "a thread that ";
    name += thread.call[0] ? thread.call : std::string("the module's code");
    name += " started, at " + code_address(thread.start);
    return name;
}

void note_image(const GaugeHost *host, const void *base, size_t size, const std::string &path) {
    for (Image &image : images)
        if (!image.host) {
            image.base = reinterpret_cast<uintptr_t>(base);
            image.size = size;
            copy(image.path, sizeof image.path, path.c_str());
            MemoryBarrier();
            image.host = host;
            return;
        }
}

void forget_image(const GaugeHost *host) {
    for (Image &image : images)
        if (image.host == host)
            image.host = nullptr;
}

void note_running_call(const GaugeHost *host, const std::string &call) {
    const ULONGLONG now = system_time();
    if (open_span >= 0)
        spans[open_span % span_count].ended = now;
    open_span = -1;
    if (!host)
        return;
    const LONG index = InterlockedIncrement(&spans_used) - 1;
    CallSpan &span = spans[index % span_count];
    span.host = nullptr;
    MemoryBarrier();
    copy(span.call, sizeof span.call, call.c_str());
    span.began = now;
    span.ended = ~0ULL;
    MemoryBarrier();
    span.host = host;
    open_span = index;
}

const ModuleThread *thread_still_running(const GaugeHost *host, DWORD wait_ms) {
    find_threads_of(host);
    const LONG used = threads_used < thread_count ? threads_used : thread_count;
    const DWORD began = GetTickCount();
    for (LONG i = 0; i < used; ++i) {
        ModuleThread &thread = threads[i];
        // A record that its thread is still writing in the TLS callback (its
        // slot taken, its host not yet set) may be this host's: waited for.
        while (!thread.host && GetTickCount() - began < wait_ms)
            Sleep(1);
        if (thread.host != host || thread.ended)
            continue;
        const DWORD spent = GetTickCount() - began; // read after began, in this thread
        const DWORD left = spent < wait_ms ? wait_ms - spent : 0;
        if (thread.handle && WaitForSingleObject(thread.handle, left) == WAIT_OBJECT_0)
            thread.ended = 1;
        if (!thread.ended)
            return &thread;
    }
    return nullptr;
}

} // namespace bench
