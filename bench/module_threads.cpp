// Which threads are the module's (module_threads.h). The TLS callback is the
// program's own: mingw's start-up code lists every PIMAGE_TLS_CALLBACK placed
// in a .CRT$XL? section in the program's TLS directory, and the system calls
// each for DLL_THREAD_ATTACH in every new thread, before the thread's start
// routine and before the DLL entry functions of its libraries.
#include "module_threads.h"

#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "module_headers.h"
#include "module_imports.h"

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
Image images[image_count];

// The states of a thread record.
constexpr LONG record_free = 0, record_written = 1, record_live = 2, record_ended = 3;

// The thread records, in blocks: the first in the program's image, each
// later one made when every record is taken by a live thread, and kept, so
// that a reader walks them without a lock. Records are taken, and blocks
// added, under the lock; a record is read once its state says live.
struct RecordBlock {
    ModuleThread records[64];
    RecordBlock *volatile next;
};
RecordBlock first_block;
SRWLOCK records_lock = SRWLOCK_INIT;

// Every record, lock-free: `each(record)` until it returns true.
template <typename Each> ModuleThread *find_record(Each each) {
    for (RecordBlock *block = &first_block; block; block = block->next)
        for (ModuleThread &record : block->records)
            if (each(record))
                return &record;
    return nullptr;
}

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

// The thread's creation time; 0 when it cannot be read.
ULONGLONG creation_time(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    return ULONGLONG(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

// The call of the host's whose span holds the creation time; "" for none.
void call_that_started(ULONGLONG at, const GaugeHost *host, char *call, size_t size) {
    call[0] = 0;
    if (!at)
        return;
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

// True while the thread of the record runs: the thread with its id is there,
// with its creation time, and has not ended.
bool still_runs(const ModuleThread &record, DWORD wait_ms) {
    HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, record.id);
    if (!thread)
        return false;
    const bool runs = creation_time(thread) == record.created &&
                      WaitForSingleObject(thread, wait_ms) == WAIT_TIMEOUT;
    CloseHandle(thread);
    return runs;
}

// A record to write, held (its state "being written"): a free one, one whose
// thread ended, or one whose thread ended without a word (TerminateThread
// skips the TLS callback); else one of a new block. Null only when the
// system has no memory for a block. Under the lock.
ModuleThread *take_record() {
    auto take = [](LONG from) {
        return find_record([from](ModuleThread &record) {
            return InterlockedCompareExchange(&record.state, record_written, from) == from;
        });
    };
    if (ModuleThread *record = take(record_free))
        return record;
    if (ModuleThread *record = take(record_ended))
        return record;
    if (ModuleThread *record = find_record([](ModuleThread &record) {
            return record.state == record_live && !still_runs(record, 0) &&
                   InterlockedCompareExchange(&record.state, record_written, record_live) == record_live;
        }))
        return record;
    RecordBlock *last = &first_block;
    while (last->next)
        last = last->next;
    auto *block = static_cast<RecordBlock *>(
        VirtualAlloc(nullptr, sizeof(RecordBlock), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!block)
        return nullptr;
    block->records[0].state = record_written;
    MemoryBarrier();
    last->next = block;
    return &block->records[0];
}

// Notes the thread as the module's of `owner`, unless a live record has it
// already (the TLS callback and the unload's search may meet the same
// thread at once).
void note_module_thread(DWORD id, ULONGLONG created, const void *start, const Image &owner) {
    AcquireSRWLockExclusive(&records_lock);
    const bool known = find_record([&](const ModuleThread &record) {
        return record.state == record_live && record.id == id && record.created == created;
    });
    ModuleThread *record = known ? nullptr : take_record();
    if (record) {
        record->id = id;
        record->created = created;
        record->start = start;
        record->host = owner.host;
        copy(record->path, sizeof record->path, owner.path);
        call_that_started(created, owner.host, record->call, sizeof record->call);
        MemoryBarrier();
        record->state = record_live;
    }
    ReleaseSRWLockExclusive(&records_lock);
}

bool a_caller_could_start_at(const void *start);

void note_new_thread() {
    const void *start = start_address(GetCurrentThread());
    const uintptr_t at = reinterpret_cast<uintptr_t>(start);
    const Image *owner = nullptr;
    for (const Image &image : images)
        if (image.host && at - image.base < image.size)
            owner = &image;
    const ULONGLONG created = creation_time(GetCurrentThread());
    // One that a call into a module started at a routine a caller could
    // name is found now, while that call's span is among the last ones kept:
    // the unload's search may come many calls later (a check's frames, a
    // long view).
    char call[512];
    for (const Image &image : images)
        if (!owner && image.host && a_caller_could_start_at(start)) {
            call_that_started(created, image.host, call, sizeof call);
            if (call[0])
                owner = &image;
        }
    if (owner) // else the bench's own or the system's
        note_module_thread(GetCurrentThreadId(), created, start, *owner);
}

// True if the thread starts in the program's own image: one of the bench's
// or the tool's threads.
bool starts_in_program(const void *start) {
    static const uintptr_t base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    static const size_t size = image_size(reinterpret_cast<HMODULE>(base));
    return reinterpret_cast<uintptr_t>(start) - base < size;
}

// True if a caller could have asked for a thread to start there: at a
// function that a system DLL exports, or in a C run-time (a DLL that
// exports _beginthreadex), whose own start runs the caller's routine. A
// thread that an API starts for its own work starts at code its DLL keeps
// to itself.
bool a_caller_could_start_at(const void *start) {
    HMODULE owner = nullptr;
    if (!start || starts_in_program(start) ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const wchar_t *>(start), &owner))
        return false;
    return exported_function_at(start) || GetProcAddress(owner, "_beginthreadex");
}

// Every thread of the process whose start address lies in the host's
// image, also one that has not run a single instruction yet (and so has not
// met the TLS callback), is the module's; so is one that a call into the
// module started (its creation time lies in the call's span) at a routine
// a caller could name.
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
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        const void *start = start_address(thread);
        const ULONGLONG created = creation_time(thread);
        CloseHandle(thread);
        char call[512];
        call_that_started(created, host, call, sizeof call);
        if (reinterpret_cast<uintptr_t>(start) - owner->base < owner->size ||
            (call[0] && a_caller_could_start_at(start)))
            note_module_thread(entry.th32ThreadID, created, start, *owner);
    }
    CloseHandle(snapshot);
}

// As the thread ends: its live record, if it has one, is free to be reused.
// No other live thread has its id.
void note_thread_end() {
    const DWORD id = GetCurrentThreadId();
    find_record([id](ModuleThread &record) {
        return record.id == id &&
               InterlockedCompareExchange(&record.state, record_ended, record_live) == record_live;
    });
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
    return find_record([thread_id](const ModuleThread &record) {
        return record.state == record_live && record.id == thread_id;
    });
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

// The host's live records are taken under the lock, so that none is seen
// half written; each is then waited for without it, by its id and creation
// time, since its record may be reused once its thread ends.
const ModuleThread *thread_still_running(const GaugeHost *host, DWORD wait_ms) {
    find_threads_of(host);
    std::vector<ModuleThread> threads;
    AcquireSRWLockShared(&records_lock);
    find_record([&](const ModuleThread &record) {
        if (record.state == record_live && record.host == host)
            threads.push_back(record);
        return false;
    });
    ReleaseSRWLockShared(&records_lock);
    thread_local ModuleThread left;
    const DWORD began = GetTickCount();
    for (const ModuleThread &thread : threads) {
        const DWORD spent = GetTickCount() - began; // read after began, in this thread
        if (still_runs(thread, spent < wait_ms ? wait_ms - spent : 0)) {
            left = thread;
            return &left;
        }
    }
    return nullptr;
}

} // namespace bench
