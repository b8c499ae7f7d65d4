// A small conformance-test harness in the manner of Wine's own tests: each
// check names its case and what it saw, and the program's exit code is the
// number of failed checks (capped), so CTest sees a failure.
#pragma once

#include <stdarg.h>
#include <stdio.h>

namespace check_detail {
inline int &passed() { static int n = 0; return n; }
inline int &failed() { static int n = 0; return n; }

inline bool report(bool ok, const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
inline bool report(bool ok, const char *file, int line, const char *format, ...) {
    if (ok) {
        ++passed();
        return true;
    }
    ++failed();
    fprintf(stderr, "%s:%d: check failed: ", file, line);
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fputc('\n', stderr);
    return false;
}
} // namespace check_detail

// check(condition, "case %d: saw %d", ...) counts one check.
#define check(condition, ...) ::check_detail::report((condition), __FILE__, __LINE__, __VA_ARGS__)

// Ends a test program: prints the tally and returns its exit code. A
// program that made no check at all fails: its table of cases came out
// empty, or it ended before its first case.
inline int check_summary(const char *program) {
    int failed = check_detail::failed();
    const int made = check_detail::passed() + failed;
    printf("%s: %d checks, %d failed\n", program, made, failed);
    if (made == 0)
        fprintf(stderr, "%s: no check was made\n", program);
    fflush(stdout);
    fflush(stderr);
    if (made == 0)
        return 1;
    return failed == 0 ? 0 : (failed < 100 ? failed : 100);
}
