// The call in progress is kept in fixed buffers (in the child, in the shared
// record), so that the watchdog and the report need no heap and no lock that
// the module's code may hold.
#include "module_guard.h"

#include <stdio.h>
#include <string.h>

#include "child_protocol.h"
#include "elapsed_time.h"
#include "tool_output.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

int time_limit_s = default_call_time_limit_s;
bool message_box = false;

// The tool's own process keeps the call here; the child in its record.
char own_file[1024] = "";
char own_call[512] = "";
char own_given[64] = "";
volatile LONG own_in_call = 0;

volatile LONG reporting = 0; // set once: only one report is written

char *file_buffer() { return child_record() ? child_record()->file : own_file; }
char *call_buffer() { return child_record() ? child_record()->call : own_call; }
char *given_buffer() { return child_record() ? child_record()->given : own_given; }
volatile LONG &in_call_flag() { return child_record() ? child_record()->in_call : own_in_call; }

// A byte copy, cut to the buffer: no heap, no lock.
void copy_text(char *to, size_t size, const char *text) {
    size_t i = 0;
    for (; i + 1 < size && text[i]; ++i)
        to[i] = text[i];
    to[i] = '\0';
}

void copy_text(char *to, size_t size, const std::string &text) { copy_text(to, size, text.c_str()); }

void write_to_stderr(const char *text) {
    fflush(stdout);
    fflush(stderr);
    write_err_line(text);
}

// The report's box in a thread of its own, while the thread that reports
// waits and runs nothing else, so no message of the window that called the
// module is dispatched. A box that cannot start within a few seconds (its
// thread waits for a lock the faulting code holds) is left out: the report
// is on standard error already.
struct BoxRequest {
    const char *line;
    HANDLE shown;
};

DWORD WINAPI box_thread(void *p) {
    auto *request = static_cast<BoxRequest *>(p);
    SetEvent(request->shown);
    show_report_box(request->line);
    return 0;
}

void box_from_other_thread(const char *line) {
    BoxRequest request = {line, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, box_thread, &request, 0, nullptr);
    if (thread && WaitForSingleObject(request.shown, 3000) == WAIT_OBJECT_0)
        WaitForSingleObject(thread, INFINITE);
}

DWORD WINAPI watchdog(void *) {
    ChildRecord *record = child_record();
    for (;;) {
        Sleep(50);
        // The call and its start first, the clock after them.
        const bool in_call = record->in_call != 0;
        const DWORD started = record->call_started;
        if (in_call && ran_longer_than(started, GetTickCount(), record->time_limit_ms)) {
            char line[sizeof record->report];
            write_not_returned_line(line, sizeof line, record->file, record->call, record->given,
                                    record->time_limit_ms);
            end_with_report(line);
        }
    }
}

} // namespace

void set_call_time_limit(int seconds) {
    time_limit_s = seconds;
    // In the child, the watchdog and the tool read it from the shared record.
    if (ChildRecord *record = child_record())
        record->time_limit_ms = DWORD(seconds) * 1000;
}
int call_time_limit() { return time_limit_s; }

void start_guard() {
    static bool started = false;
    if (started)
        return;
    started = true;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (child_record())
        CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
}

void note_call(const std::string &file, const std::string &call, const std::string &given) {
    volatile LONG &in_call = in_call_flag();
    in_call = 0;
    MemoryBarrier();
    copy_text(file_buffer(), sizeof own_file, file);
    copy_text(call_buffer(), sizeof own_call, call);
    copy_text(given_buffer(), sizeof own_given, given);
    if (ChildRecord *record = child_record())
        record->call_started = GetTickCount();
    MemoryBarrier();
    in_call = 1;
}

void note_call_end() { in_call_flag() = 0; }

void note_file(const std::string &file) {
    in_call_flag() = 0;
    copy_text(file_buffer(), sizeof own_file, file);
}

std::string call_in_progress(const std::string &otherwise) {
    return std::string(file_buffer()) + ": " + (in_call_flag() ? std::string(call_buffer()) : otherwise);
}

std::string given_in_progress() { return in_call_flag() ? given_buffer() : ""; }

void end_with_report(const std::string &line) { end_with_report(line.c_str()); }

void end_with_report(const char *line) {
    if (InterlockedExchange(&reporting, 1) == 0) {
        if (ChildRecord *record = child_record()) {
            copy_text(record->report, sizeof record->report, line);
            MemoryBarrier();
            InterlockedExchange(&record->state, child_reported);
        } else {
            write_to_stderr(line);
            if (message_box)
                box_from_other_thread(line);
        }
        TerminateProcess(GetCurrentProcess(), 1);
    }
    for (;;)
        Sleep(INFINITE); // another thread is writing the report and ending the process
}

void show_reports_in_message_box(bool on) { message_box = on; }
bool reports_in_message_box() { return message_box; }

void show_report_box(const std::string &line) {
    MessageBoxW(nullptr, widen(line).c_str(), L"gaugebench", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

} // namespace gaugebench
