// Starting the child copy of the program (Windows' quoting rules for its
// command line, the handle list, the job) and reading its verdict.
#include "child_process.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "elapsed_time.h"
#include "module_guard.h"
#include "module_output.h"
#include "outside_kill.h"
#include "temporary_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// The job every child runs in. It is never closed: the system closes the
// tool's only handle to it when the tool ends, however it ends, and the job
// then ends every process still in it.
// Null, with job_failure set to the Windows error, if it cannot be made or
// cannot be told to end its processes.
DWORD job_failure = 0;
HANDLE tool_job() {
    static HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        if (made && !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits,
                                             sizeof limits)) {
            job_failure = GetLastError();
            CloseHandle(made);
            return HANDLE(nullptr);
        }
        if (!made)
            job_failure = GetLastError();
        return made;
    }();
    return job;
}

HANDLE inheritable_copy(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

// The report line for a child that ended without one.
std::string unreported_line(const ChildRecord &record, ChildEnd end, DWORD process_code,
                            DWORD overall_ms, const std::string &fallback_file) {
    const std::string file = record.file[0] ? record.file : fallback_file;
    const std::string call = record.in_call ? record.call : "the module's code";
    const char *given = record.in_call ? record.given : "";
    char text[2048];
    if (end == ChildEnd::overran)
        write_not_returned_line(text, sizeof text, file.c_str(), call.c_str(), given,
                                record.time_limit_ms);
    else if (end == ChildEnd::overall && record.in_call)
        snprintf(text, sizeof text, "%s: %s did not let the tool finish within %lu s%s [call-overran]",
                 file.c_str(), call.c_str(), static_cast<unsigned long>(overall_ms / 1000), given);
    else if (end == ChildEnd::overall) // no call ran: no call overran
        snprintf(text, sizeof text,
                 "%s: the tool did not finish within %lu s, while no call into the module ran",
                 file.c_str(), static_cast<unsigned long>(overall_ms / 1000));
    else if (process_code >= 0x80000000u)
        snprintf(text, sizeof text, "%s: %s ended the process: exception 0x%08lX%s [process-ended]", file.c_str(),
                 call.c_str(), static_cast<unsigned long>(process_code), given);
    else
        snprintf(text, sizeof text, "%s: %s ended the process with exit code %lu (0x%lX)%s [process-ended]",
                 file.c_str(), call.c_str(), static_cast<unsigned long>(process_code),
                 static_cast<unsigned long>(process_code), given);
    return text;
}

// The line for a child killed from outside: no verdict on the module.
std::string killed_line(const ChildRecord &record, const std::string &signal,
                        const std::string &fallback_file) {
    const std::string file = record.file[0] ? record.file : fallback_file;
    const std::string during = record.in_call ? std::string(" during ") + record.call : "";
    return file + ": not judged: the child process that ran it was killed from outside the tool by " +
           signal + during;
}

} // namespace

ChildRun::~ChildRun() {
    if (process_) {
        TerminateProcess(process_, 1); // only if it still runs: wait() saw it end
        CloseHandle(process_);
    }
    if (record_)
        UnmapViewOfFile(record_);
    if (mapping_)
        CloseHandle(mapping_);
    if (report_file_ != INVALID_HANDLE_VALUE)
        CloseHandle(report_file_);
    if (output_read_)
        CloseHandle(output_read_);
}

// What the child inherits besides the shared page: its standard streams (the
// pipe module code prints into) and the tool's own streams for its output.
struct ChildRun::Inherited {
    HANDLE input = nullptr, pipe_write = nullptr, pipe_write_err = nullptr;
    std::vector<HANDLE> handles;  // closed here once the child has its copies
};

namespace {

// The record's handle, then the tool's process and a count: no two
// children's command lines are the same.
Arguments &passed_switches() {
    static Arguments switches;
    return switches;
}

std::wstring child_command_line(const wchar_t *program, HANDLE mapping, const Arguments &args) {
    static LONG children = 0;
    char handle_text[48];
    snprintf(handle_text, sizeof handle_text, "%lx/%lu.%ld",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(mapping)),
             static_cast<unsigned long>(GetCurrentProcessId()), InterlockedIncrement(&children));
    std::string line = quoted_argument(narrow(program)) + " " + child_sub_command + " " + handle_text;
    for (const std::string &arg : args)
        line += " " + quoted_argument(arg);
    for (const std::string &arg : passed_switches())
        line += " " + quoted_argument(arg);
    return widen(line);
}

DWORD handle_value(HANDLE h) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(h)); }

// In the job before it runs a single instruction of its own; a child the job
// cannot hold would outlive the tool, so it is ended instead.
bool hold_in_job(const PROCESS_INFORMATION &child, std::string &why) {
    HANDLE job = tool_job();
    if (job && AssignProcessToJobObject(job, child.hProcess))
        return true;
    const DWORD job_error = job ? GetLastError() : job_failure;
    TerminateProcess(child.hProcess, 1);
    why = "cannot hold the child process in the tool's job, which ends it with the tool: "
          "Windows error " + std::to_string(job_error);
    return false;
}

} // namespace

void pass_to_children(const Arguments &switches) {
    Arguments &passed = passed_switches();
    passed.insert(passed.end(), switches.begin(), switches.end());
}

bool ChildRun::make_record(bool reports, std::string &why) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0,
                                  sizeof(ChildRecord), nullptr);
    record_ = mapping_ ? static_cast<ChildRecord *>(
                             MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(ChildRecord)))
                       : nullptr;
    if (!record_) {
        why = "cannot make the page shared with the child: Windows error " +
              std::to_string(GetLastError());
        return false;
    }
    memset(record_, 0, sizeof *record_);
    record_->time_limit_ms = DWORD(call_time_limit()) * 1000;
    if (reports) {
        report_file_ = open_temporary_file(L"gb", true);
        if (report_file_ == INVALID_HANDLE_VALUE) {
            why = "cannot make a temporary file for the child's reports";
            return false;
        }
        record_->report_file = handle_value(report_file_);
    }
    return true;
}

// The pipe behind the child's standard output and error: module code prints
// into it, the child drains it, the tool reads what is left. The tool's own
// streams go to the child through the record.
bool ChildRun::make_streams(HANDLE out, HANDLE err, Inherited &inherited, std::string &why) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE pipe_read = nullptr;
    if (!CreatePipe(&pipe_read, &inherited.pipe_write, &inherit, 65536)) {
        why = "cannot make the pipe for the child's standard streams: Windows error " +
              std::to_string(GetLastError());
        return false;
    }
    inherited.pipe_write_err = inheritable_copy(inherited.pipe_write);
    if (!DuplicateHandle(GetCurrentProcess(), pipe_read, GetCurrentProcess(), &output_read_, 0,
                         FALSE, DUPLICATE_SAME_ACCESS))
        output_read_ = nullptr;
    HANDLE out_copy = inheritable_copy(out);
    HANDLE err_copy = out == err ? out_copy : inheritable_copy(err);
    record_->tool_out = handle_value(out_copy);
    record_->tool_err = handle_value(err_copy);
    record_->module_output = handle_value(pipe_read);
    inherited.input = inheritable_copy(GetStdHandle(STD_INPUT_HANDLE));
    for (HANDLE h : {inherited.input, out_copy, err_copy, pipe_read, inherited.pipe_write, inherited.pipe_write_err})
        if (h && std::find(inherited.handles.begin(), inherited.handles.end(), h) == inherited.handles.end())
            inherited.handles.push_back(h);
    return true;
}

// The child inherits the handles listed and nothing else of the tool's.
bool ChildRun::create_suspended(const wchar_t *program, std::wstring &line, const Inherited &inherited,
                                PROCESS_INFORMATION &child, std::string &why) {
    std::vector<HANDLE> listed_handles = inherited.handles;
    listed_handles.push_back(mapping_);
    if (report_file_ != INVALID_HANDLE_VALUE)
        listed_handles.push_back(report_file_);
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list_bytes(size);
    auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    const bool listed = InitializeProcThreadAttributeList(list, 1, 0, &size) &&
                        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                  listed_handles.data(), listed_handles.size() * sizeof(HANDLE),
                                                  nullptr, nullptr);
    STARTUPINFOEXW start = {};
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = inherited.input;
    start.StartupInfo.hStdOutput = inherited.pipe_write;
    start.StartupInfo.hStdError = inherited.pipe_write_err ? inherited.pipe_write_err : inherited.pipe_write;
    start.lpAttributeList = listed ? list : nullptr;
    const BOOL started =
        listed && CreateProcessW(program, line.data(), nullptr, nullptr, TRUE,
                                 CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                 nullptr, &start.StartupInfo, &child);
    const DWORD error = GetLastError();
    if (listed)
        DeleteProcThreadAttributeList(list);
    if (!started)
        why = "cannot start the child process: Windows error " + std::to_string(error);
    return started;
}

bool ChildRun::start(const Arguments &args, HANDLE out, HANDLE err, bool reports,
                     std::string &why) {
    wchar_t program[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, program, MAX_PATH)) {
        why = "cannot find the tool's own program file";
        return false;
    }
    if (!make_record(reports, why))
        return false;
    std::wstring line = child_command_line(program, mapping_, args);
    Inherited inherited;
    if (!make_streams(out, err, inherited, why))
        return false;
    PROCESS_INFORMATION child = {};
    const bool started = create_suspended(program, line, inherited, child, why);
    for (HANDLE h : inherited.handles)
        CloseHandle(h);
    if (!started)
        return false;
    const bool held = hold_in_job(child, why);
    if (held)
        ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    if (!held) {
        CloseHandle(child.hProcess);
        return false;
    }
    process_ = child.hProcess;
    return true;
}

ChildOutcome ChildRun::wait(DWORD overall_ms, const std::string &file,
                            const std::function<void()> &progress) {
    ChildOutcome outcome;
    const ChildRecord &record = *record_;
    DWORD last_progress = GetTickCount(), ended_at = 0;
    bool ending = false;
    LONG seen_length = 0;
    for (;;) {
        const bool gone = WaitForSingleObject(process_, 50) == WAIT_OBJECT_0;
        // The child's call and its start before the clock: a call that
        // starts after this reading is seen in the next round.
        const bool in_call = record.in_call != 0;
        const DWORD call_started = record.call_started;
        const DWORD now = GetTickCount();
        if (record.report_length != seen_length) {
            seen_length = record.report_length;
            last_progress = now;
            if (progress)
                progress();
        }
        if (gone)
            break;
        const LONG state = record.state;
        if (state == child_reported || state == child_finished) {
            // It ends itself now; one that lingers is ended, its verdict kept.
            if (!ending) {
                ending = true;
                ended_at = now;
            }
            if (ran_longer_than(ended_at, now, child_grace_ms))
                TerminateProcess(process_, 1);
            continue;
        }
        if (in_call && ran_longer_than(call_started, now, record.time_limit_ms + child_grace_ms)) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, INFINITE);
            outcome.end = ChildEnd::overran;
            break;
        }
        if (overall_ms && ran_longer_than(last_progress, now, overall_ms)) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, INFINITE);
            outcome.end = ChildEnd::overall;
            break;
        }
    }
    GetExitCodeProcess(process_, &outcome.process_code);
    CloseHandle(process_);
    process_ = nullptr;
    if (record.state == child_finished) {
        outcome.end = ChildEnd::finished;
        outcome.exit_code = record.exit_code;
    } else if (record.state == child_reported) {
        outcome.end = ChildEnd::reported;
        outcome.line.assign(record.report, strnlen(record.report, sizeof record.report));
    } else {
        const std::string signal =
            outcome.end == ChildEnd::finished ? outside_signal(record.unix_process_id) : "";
        if (!signal.empty()) {
            outcome.end = ChildEnd::killed;
            outcome.line = killed_line(record, signal, file);
        } else {
            if (outcome.end == ChildEnd::finished)
                outcome.end = ChildEnd::ended;
            outcome.line = unreported_line(record, outcome.end, outcome.process_code, overall_ms, file);
        }
    }
    return outcome;
}

PrintedText ChildRun::take_printed() {
    return record_ ? take_left_output(*record_, output_read_) : PrintedText{};
}

std::vector<ModuleReport> ChildRun::reports() const {
    std::vector<ModuleReport> found;
    if (report_file_ == INVALID_HANDLE_VALUE)
        return found;
    const LONG length = record_->report_length;
    std::string bytes(size_t(length), '\0');
    OVERLAPPED at = {};
    DWORD got = 0;
    if (length == 0 || !ReadFile(report_file_, bytes.data(), DWORD(length), &got, &at))
        return found;
    bytes.resize(got);
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t line_end = bytes.find('\n', pos);
        if (line_end == std::string::npos)
            break;
        ModuleReport report;
        unsigned long out_size = 0, err_size = 0;
        if (sscanf(bytes.c_str() + pos, "%d %lu %lu", &report.code, &out_size, &err_size) != 3 ||
            line_end + 1 + out_size + err_size > bytes.size())
            break;
        report.out = bytes.substr(line_end + 1, out_size);
        report.err = bytes.substr(line_end + 1 + out_size, err_size);
        found.push_back(report);
        pos = line_end + 1 + out_size + err_size;
    }
    return found;
}

} // namespace gaugebench
