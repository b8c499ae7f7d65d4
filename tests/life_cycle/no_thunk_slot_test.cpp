// A program that embeds the bench and has taken the first 64 thread-local
// slots before the bench's start-up takes its own (here in a TLS callback
// of the program, which the system runs before any constructor): the bench
// cannot call module code, and says so as its own failure, at its first
// call, never as a fault of the module's.
// Usage: no_thunk_slot_test <module path>
#include <windows.h>

#include <string>

#include "check.h"
#include "gauge_bench.h"

namespace {

DWORD taken_before_start = 0;

void NTAPI take_slots(void *, DWORD reason, void *) {
    if (reason != DLL_PROCESS_ATTACH)
        return;
    while (TlsAlloc() < 64)
        ++taken_before_start;
}

} // namespace

extern "C" {
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK take_slots_callback = take_slots;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: no_thunk_slot_test <module path>\n");
        return 2;
    }
    check(taken_before_start > 0, "the TLS callback took no slot before the program started");
    bench::GaugeHost host;
    const bool loaded = host.load(argv[1]);
    const std::string expected =
        "loading the module file was not made: the bench has no thread-local slot for its call "
        "thunk: TlsAlloc gave slot ";
    check(!loaded && host.error().rfind(expected, 0) == 0 &&
              host.error().find(", past the first 64 that the thunk reads, the bench's own failure "
                                "[bench-failed]") != std::string::npos,
          "load: %s, error \"%s\"", loaded ? "loaded" : "refused", host.error().c_str());
    return check_summary("no_thunk_slot_test");
}
