// What watching the call rules costs: one frame as the host runs it (update,
// generate, draw, every lamp's and readout's callback) timed with the bench's
// call rules off and on, side by side in one run. A round times a block of
// frames of each side in turn; each side's figure is its fastest round, the
// one that the rest of the machine disturbed least, and the ratio is that of
// the fastest rounds: the unwatched frame is the floor.
// Usage: call_rules_benchmark <module path> [rounds]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "gauge_bench.h"

namespace {

constexpr int frames_per_block = 200;

double seconds_now() {
    static const double ticks_per_second = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart / ticks_per_second;
}

// One frame; false if a call did not return.
bool frame(bench::GaugeHost &host, int n) {
    bool ok = host.update() && host.generate(0) && host.draw();
    for (const bench::Lamp &lamp : host.lamps())
        host.lamp_index(lamp.record, n & 1);
    for (const bench::Readout &readout : host.readouts())
        host.format(readout.record, n % 400);
    return ok && host.last_call().returned();
}

double block_seconds(bench::GaugeHost &host, bool watched) {
    host.watch_calls(watched);
    const double start = seconds_now();
    for (int n = 0; n < frames_per_block; ++n)
        frame(host, n);
    const double took = seconds_now() - start;
    host.take_call_findings();
    return took;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: call_rules_benchmark <module path> [rounds]\n");
        return 2;
    }
    const int rounds = argc == 3 ? atoi(argv[2]) : 200;
    bench::GaugeHost host;
    if (!host.load(argv[1])) {
        fprintf(stderr, "%s: %s\n", argv[1], host.error().c_str());
        return 1;
    }
    host.connect();
    if (!host.module_init() || !host.install(0) || !host.initialize() || !frame(host, 0)) {
        fprintf(stderr, "%s: %s\n", argv[1], host.error().c_str());
        return 1;
    }
    double plain = 1e9, watched = 1e9;
    for (int r = 0; r < rounds; ++r) {
        plain = std::min(plain, block_seconds(host, false));
        watched = std::min(watched, block_seconds(host, true));
    }
    const size_t calls = 3 + host.lamps().size() + host.readouts().size();
    printf("%s: %zu calls a frame, fastest of %d rounds of %d frames\n", argv[1], calls, rounds,
           frames_per_block);
    printf("  rules off: %8.2f us a frame (%.0f frames a second)\n", 1e6 * plain / frames_per_block,
           frames_per_block / plain);
    printf("  rules on:  %8.2f us a frame (%.0f frames a second)\n", 1e6 * watched / frames_per_block,
           frames_per_block / watched);
    printf("  ratio on / off: %.2f\n", watched / plain);
    return host.kill() && host.module_deinit() ? 0 : 1;
}
