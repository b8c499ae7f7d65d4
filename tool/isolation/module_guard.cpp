// The guard: a vectored exception handler that sees a fault in module code
// before anything else does, and a watchdog thread that ends an overlong call.
// Both write one report line with plain Win32 calls (no heap, no locks held by
// the faulting code) and end the process with exit code 1. The calls in
// progress are kept in a fixed buffer so the handler needs nothing else.
#include "module_guard.h"

#include <stdio.h>
#include <string.h>

#include "child_protocol.h"
#include "module_code.h"
#include "tool_output.h"

namespace gaugebench {

namespace {

char module_file[3 * MAX_PATH] = "";  // UTF-8
char current_call[512] = "";          // what the call in progress is
volatile LONG call_depth = 0;         // ModuleCalls alive
volatile LONG reporting = 0;          // set once: only one report is written
DWORD call_started = 0;               // GetTickCount() at the outermost call
bool message_box = false;

void write_line(const char *text) {
    fflush(stdout);
    fflush(stderr);
    write_err_line(text);
    if (message_box) {
        wchar_t wide[1024];
        if (!MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 1024))
            wide[0] = 0;
        wide[1023] = 0;
        MessageBoxW(nullptr, wide, L"gaugebench", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
}

[[noreturn]] void end_with_report(const char *what, const char *happened) {
    if (InterlockedExchange(&reporting, 1) == 0) {
        char line[1024];
        snprintf(line, sizeof line, "%s: %s%s", module_file, what, happened);
        write_line(line);
        TerminateProcess(GetCurrentProcess(), process_exit_code(1));
    }
    for (;;)
        Sleep(INFINITE); // another thread is writing the report and ending the process
}

const char *exception_name(DWORD code) {
    switch (code) {
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW: return "integer overflow";
    case EXCEPTION_BREAKPOINT: return "breakpoint";
    case EXCEPTION_SINGLE_STEP: return "single step";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded";
    case EXCEPTION_FLT_DENORMAL_OPERAND: return "floating-point denormal operand";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "floating-point division by zero";
    case EXCEPTION_FLT_INEXACT_RESULT: return "floating-point inexact result";
    case EXCEPTION_FLT_INVALID_OPERATION: return "floating-point invalid operation";
    case EXCEPTION_FLT_OVERFLOW: return "floating-point overflow";
    case EXCEPTION_FLT_STACK_CHECK: return "floating-point stack check";
    case EXCEPTION_FLT_UNDERFLOW: return "floating-point underflow";
    case EXCEPTION_IN_PAGE_ERROR: return "in-page error";
    case EXCEPTION_GUARD_PAGE: return "guard page hit";
    default: return nullptr;
    }
}

// Wine binds an import that no library exports to a stub that raises this
// when called, with the library's and the function's names; Windows refuses
// to load such a module instead.
constexpr DWORD wine_missing_import = 0x80000100;

// A name the module brought, with every byte outside printable ASCII as '?'.
void copy_printable(const char *name, char *out, size_t size) {
    size_t n = 0;
    for (; name && name[n] && n + 1 < size; ++n)
        out[n] = name[n] >= 0x20 && name[n] < 0x7F ? name[n] : '?';
    out[n] = 0;
}

// "access violation reading 0x00000000", "illegal instruction", ...
void describe(const EXCEPTION_RECORD *record, char *text, size_t size) {
    const DWORD code = record->ExceptionCode;
    if (code == wine_missing_import && record->NumberParameters >= 2) {
        char library[40], function[64];
        copy_printable(reinterpret_cast<const char *>(record->ExceptionInformation[0]), library, sizeof library);
        copy_printable(reinterpret_cast<const char *>(record->ExceptionInformation[1]), function, sizeof function);
        snprintf(text, size, "a call to %s.%s, an import that the system does not have", library, function);
    } else if (code == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        const ULONG_PTR how = record->ExceptionInformation[0];
        const char *verb = how == 1 ? "writing" : how == 8 ? "executing" : "reading";
        snprintf(text, size, "access violation %s 0x%08lX", verb,
                 static_cast<unsigned long>(record->ExceptionInformation[1]));
    } else if (const char *name = exception_name(code)) {
        snprintf(text, size, "%s", name);
    } else {
        snprintf(text, size, "exception 0x%08lX", static_cast<unsigned long>(code));
    }
}

constexpr DWORD cxx_exception = 0xE06D7363;

LONG CALLBACK on_exception(EXCEPTION_POINTERS *pointers) {
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    // Informational codes (debug output, thread names) and the tool's own
    // C++ exceptions are not faults.
    if (call_depth == 0 || !(code & 0x80000000u) || code == cxx_exception)
        return EXCEPTION_CONTINUE_SEARCH;
    char fault[128], happened[160];
    describe(pointers->ExceptionRecord, fault, sizeof fault);
    snprintf(happened, sizeof happened, " faulted: %s", fault);
    end_with_report(current_call, happened);
}

// A fault anywhere else in the process, which only a damaged module can
// cause (the bench follows no pointer it has not checked): reported the same
// way, and no debugger is started.
LONG WINAPI on_unhandled(EXCEPTION_POINTERS *pointers) {
    char fault[128], happened[160];
    describe(pointers->ExceptionRecord, fault, sizeof fault);
    snprintf(happened, sizeof happened, " faulted: %s", fault);
    end_with_report("the tool, working on the module,", happened);
}

DWORD WINAPI watchdog(void *) {
    for (;;) {
        Sleep(50);
        if (call_depth > 0 && GetTickCount() - call_started > DWORD(module_call_time_limit_ms)) {
            char happened[64];
            snprintf(happened, sizeof happened, " did not return within %d s",
                     module_call_time_limit_ms / 1000);
            end_with_report(current_call, happened);
        }
    }
}

} // namespace

void guard_module_calls(const std::string &file) {
    snprintf(module_file, sizeof module_file, "%s", file.c_str());
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    AddVectoredExceptionHandler(1, on_exception);
    SetUnhandledExceptionFilter(on_unhandled);
    CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
}

ModuleCall::ModuleCall(std::string what) {
    if (call_depth == 0) {
        snprintf(current_call, sizeof current_call, "%s", what.c_str());
        call_started = GetTickCount();
        if (CallNote *note = call_note()) {
            snprintf(note->what, sizeof note->what, "%s", what.c_str());
            note->in_call = 1;
        }
    }
    InterlockedIncrement(&call_depth);
}

ModuleCall::~ModuleCall() {
    if (InterlockedDecrement(&call_depth) == 0)
        if (CallNote *note = call_note())
            note->in_call = 0;
}

std::string code_address(const void *code) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(code)));
    return text;
}

void report_and_end(const std::string &what) { end_with_report(what.c_str(), ""); }

void require_module_code(HMODULE module, const void *code, const std::string &what) {
    if (!in_module_code(module, code))
        report_and_end(what + " lies outside the module's code");
}

void show_reports_in_message_box(bool on) { message_box = on; }

} // namespace gaugebench
