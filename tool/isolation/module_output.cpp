#include "module_output.h"

#include <stdio.h>
#include <string.h>

namespace gaugebench {

namespace {

// Written by the child to say "all before this is drained"; its first byte
// is nowhere else in it, so that matching it needs no look back.
constexpr char marker[] = "\x1b]gaugebench-output-drained\x07";
constexpr size_t marker_size = sizeof marker - 1;

CRITICAL_SECTION record_lock;
HANDLE drained = nullptr;     // set by the drain when it meets the marker
HANDLE marker_writer = nullptr; // the child's own write end, apart from the standard handles
HANDLE drain_pipe = nullptr;

void keep(ChildRecord &record, const char *bytes, size_t size) {
    const size_t kept = size_t(record.printed_kept);
    const size_t room = kept < printed_kept_limit ? printed_kept_limit - kept : 0;
    const size_t taken = size < room ? size : room;
    memcpy(record.printed + kept, bytes, taken);
    record.printed_kept = LONG(kept + taken);
    record.printed_total = record.printed_total + LONGLONG(size);
}

DWORD WINAPI drain(void *started) {
    // The loader has run every DLL's thread attach by now, holding its lock;
    // the thread that started this one goes on only from here (see below).
    SetEvent(static_cast<HANDLE>(started));
    static char chunk[4096]; // one drain a process, on a small stack
    OutputSieve sieve;
    ChildRecord &record = *child_record();
    DWORD got = 0;
    while (ReadFile(drain_pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        EnterCriticalSection(&record_lock);
        const bool met = sieve.feed(record, chunk, got);
        LeaveCriticalSection(&record_lock);
        if (met)
            SetEvent(drained);
    }
    return 0;
}

PrintedText empty_record(ChildRecord &record) {
    PrintedText taken;
    taken.kept.assign(record.printed, size_t(record.printed_kept));
    taken.total = static_cast<unsigned long long>(record.printed_total);
    record.printed_kept = 0;
    record.printed_total = 0;
    return taken;
}

} // namespace

bool OutputSieve::feed(ChildRecord &record, const char *bytes, size_t size) {
    bool met = false;
    size_t plain_from = 0; // bytes[plain_from, i) are plain output, not yet kept
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == marker[matched_]) {
            if (matched_ == 0) {
                keep(record, bytes + plain_from, i - plain_from);
            }
            if (++matched_ == marker_size) {
                matched_ = 0;
                met = true;
            }
            plain_from = i + 1;
            continue;
        }
        if (matched_ > 0) {
            // A start of the marker that was output after all.
            keep(record, bytes + plain_from, i - plain_from);
            keep(record, marker, matched_);
            matched_ = 0;
            plain_from = i;
            if (bytes[i] == marker[0]) {
                matched_ = 1;
                plain_from = i + 1;
            }
        }
    }
    if (matched_ == 0)
        keep(record, bytes + plain_from, size - plain_from);
    return met;
}

bool start_module_output_drain(ChildRecord &record) {
    if (!record.module_output)
        return false;
    drain_pipe = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(record.module_output));
    InitializeCriticalSection(&record_lock);
    drained = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!drained || !DuplicateHandle(GetCurrentProcess(), out, GetCurrentProcess(), &marker_writer,
                                     0, FALSE, DUPLICATE_SAME_ACCESS))
        return false;
    // The drain's start holds the loader's lock while it runs the thread
    // attach of every DLL; a load this thread made meanwhile (a DLL loaded
    // where it is first called) could meet it there and each wait for the
    // other. So this thread waits until the drain has started.
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = started ? CreateThread(nullptr, 64 * 1024, drain, started, 0, nullptr) : nullptr;
    if (!thread) {
        if (started)
            CloseHandle(started);
        return false;
    }
    WaitForSingleObject(started, INFINITE);
    CloseHandle(started);
    CloseHandle(thread);
    return true;
}

void catch_up_with_module_output() {
    if (!marker_writer)
        return;
    fflush(nullptr); // what the module printed through the C run-time, out of its buffers
    DWORD written = 0;
    if (WriteFile(marker_writer, marker, DWORD(marker_size), &written, nullptr))
        WaitForSingleObject(drained, 2000);
}

PrintedText take_module_output() {
    ChildRecord *record = child_record();
    if (!record || !marker_writer)
        return {};
    catch_up_with_module_output();
    EnterCriticalSection(&record_lock);
    PrintedText taken = empty_record(*record);
    LeaveCriticalSection(&record_lock);
    return taken;
}

PrintedText take_drained_output() {
    ChildRecord *record = child_record();
    if (!record || !marker_writer || record->printed_total == 0)
        return {};
    EnterCriticalSection(&record_lock);
    PrintedText taken = empty_record(*record);
    LeaveCriticalSection(&record_lock);
    return taken;
}

PrintedText take_left_output(ChildRecord &record, HANDLE pipe_read) {
    OutputSieve sieve;
    char chunk[4096];
    DWORD available = 0, got = 0;
    // Only what is there: a process the module started may hold a write end.
    while (pipe_read && PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &available, nullptr) &&
           available > 0 &&
           ReadFile(pipe_read, chunk, available < sizeof chunk ? available : DWORD(sizeof chunk), &got,
                    nullptr) &&
           got > 0)
        sieve.feed(record, chunk, got);
    return empty_record(record);
}

} // namespace gaugebench
