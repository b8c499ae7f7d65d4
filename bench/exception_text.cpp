// What an exception that left a call unhandled is called in the reports.
#include <stdio.h>

#include "gauge_bench.h"

namespace bench {

namespace {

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

} // namespace

std::string exception_text(const EXCEPTION_RECORD &record) {
    char text[160];
    const DWORD code = record.ExceptionCode;
    if (code == wine_missing_import && record.NumberParameters >= 2) {
        char library[40], function[64];
        copy_printable(reinterpret_cast<const char *>(record.ExceptionInformation[0]), library,
                       sizeof library);
        copy_printable(reinterpret_cast<const char *>(record.ExceptionInformation[1]), function,
                       sizeof function);
        snprintf(text, sizeof text, "a call to %s.%s, an import that the system does not have",
                 library, function);
    } else if (code == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        const ULONG_PTR how = record.ExceptionInformation[0];
        const char *verb = how == 1 ? "writing" : how == 8 ? "executing" : "reading";
        snprintf(text, sizeof text, "access violation %s 0x%08lX", verb,
                 static_cast<unsigned long>(record.ExceptionInformation[1]));
        if (how == 1)
            return text + text_buffer_overrun(record.ExceptionInformation[1]);
    } else if (const char *name = exception_name(code)) {
        snprintf(text, sizeof text, "%s", name);
    } else {
        snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
    }
    return text;
}

} // namespace bench
