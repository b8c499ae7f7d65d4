// The child's side of the protocol: the shared record and the report file.
#include "child_protocol.h"

#include "module_guard.h"
#include "module_output.h"
#include "outside_kill.h"
#include "tool_output.h"

#include <stdio.h>
#include <stdlib.h>

namespace gaugebench {

namespace {

bool module_code_here_flag = false;
ChildRecord *record = nullptr;

} // namespace

void set_module_code_runs_here(bool on) { module_code_here_flag = on; }
bool module_code_runs_here() { return module_code_here_flag; }
bool is_child() { return record != nullptr; }
ChildRecord *child_record() { return record; }

bool attach_child_record(const std::string &record_handle) {
    char *end = nullptr;
    const unsigned long value = strtoul(record_handle.c_str(), &end, 16);
    if (record_handle.empty() || (*end != 0 && *end != '/'))
        return false;
    HANDLE mapping = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    record = static_cast<ChildRecord *>(
        MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(ChildRecord)));
    if (!record)
        return false;
    CloseHandle(mapping); // the view keeps the page
    auto handle = [](DWORD value) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)); };
    use_tool_streams(handle(record->tool_out), handle(record->tool_err));
    start_module_output_drain(*record);
    record->unix_process_id = own_unix_process_id(record_handle);
    set_call_time_limit(static_cast<int>(record->time_limit_ms / 1000));
    record->state = child_running;
    module_code_here_flag = true;
    return true;
}

void write_child_report(const ModuleReport &report) {
    if (!record || !record->report_file)
        return;
    const std::string head = std::to_string(report.code) + " " + std::to_string(report.out.size()) +
                             " " + std::to_string(report.err.size()) + "\n";
    const std::string whole = head + report.out + report.err;
    // Written at its own offset: the tool reads the same file object at others.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(record->report_length);
    DWORD written = 0;
    HANDLE file = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(record->report_file));
    if (!WriteFile(file, whole.data(), static_cast<DWORD>(whole.size()), &written, &at) ||
        written != whole.size())
        return;
    MemoryBarrier();
    record->report_length = record->report_length + static_cast<LONG>(written);
}

void write_not_returned_line(char *line, size_t size, const char *file, const char *call,
                             const char *given, DWORD limit_ms) {
    snprintf(line, size, "%s: %s did not return within %lu s%s [call-overran]", file, call,
             static_cast<unsigned long>(limit_ms / 1000), given);
}

void finish_child(int exit_code) {
    if (!record)
        return;
    record->exit_code = exit_code;
    MemoryBarrier();
    InterlockedExchange(&record->state, child_finished);
}

} // namespace gaugebench
