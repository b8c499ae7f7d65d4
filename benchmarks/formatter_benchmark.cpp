// Times each readout formatter of a module against the bare wsprintfA call of
// the same text, side by side in one run, and prints the ratio. Both sides
// format the same values in the same order into the same buffer. A round
// times one block of calls of each side of every readout in turn: the
// formatter, the bare call, the floor. Each side's figure is its fastest
// round, the one that the rest of the machine disturbed least; the ratio is
// that of the fastest rounds.
// Usage: formatter_benchmark <module name> <module path> [rounds]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "module_under_test.h"
#include "readout_models.h"

namespace {

constexpr size_t block_size = 1024;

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

// Values a host would pass: within each readout's own range, with fractions.
std::vector<double> host_values(ReadoutKind kind, size_t count) {
    std::mt19937_64 random{0xBE4C};
    const double range = kind == ReadoutKind::five_digits ? 99999.0
                         : kind == ReadoutKind::speed     ? 500.0
                         : kind == ReadoutKind::mach      ? 0.99
                                                          : 359.9;
    std::uniform_real_distribution<double> draw(0.0, range);
    std::vector<double> values(count);
    for (double &v : values)
        v = draw(random);
    return values;
}

template <class Call> double seconds_for(Call call) {
    const double start = seconds_now();
    call();
    return seconds_now() - start;
}


// The floor of any formatter: a routine of this program, called the same way,
// that only writes the same text with wsprintfA and returns its argument.
// Its ratio is what the call alone costs.
char *floor_buffer;
const ModelText *floor_text;

double __stdcall floor_formatter(double value) {
    wsprintfA(floor_buffer, floor_text->format, floor_text->number);
    ++floor_text;
    return value;
}

} // namespace

// One readout's calls and figures: its values and the texts they give, the
// fastest round of each side so far.
struct Bench {
    const ModelledReadout *readout;
    std::vector<double> values;
    std::vector<ModelText> texts;
    double formatter = 1e9, bare = 1e9, floor = 1e9;
};

int main(int argc, char **argv) {
    size_t rounds = 2000;
    if (argc == 4) {
        rounds = strtoul(argv[3], nullptr, 10);
        argc = 3;
    }
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    const std::vector<ModelledReadout> readouts = modelled_readouts(test.host, *test.expected);

    char buffer[bench::GaugeHost::text_buffer_size];
    std::vector<Bench> benches;
    for (const ModelledReadout &readout : readouts) {
        Bench b{&readout, host_values(readout.kind, block_size), {}};
        for (double v : b.values) {
            uint64_t bits;
            memcpy(&bits, &v, sizeof bits);
            b.texts.push_back(model_text(readout.kind, bits));
        }
        readout.element->text = buffer;
        benches.push_back(std::move(b));
    }

    // Every round times every readout's three sides in turn, so that a slower
    // stretch of the machine (a warming cache, another program) falls on all
    // of them alike.
    volatile double sink = 0;
    const ReadoutCallback floor_callback = floor_formatter;
    floor_buffer = buffer;
    for (size_t r = 0; r < rounds; ++r) {
        for (Bench &b : benches) {
            const ReadoutCallback callback = b.readout->element->callback;
            b.formatter = std::min(b.formatter, seconds_for([&] {
                                       for (double v : b.values)
                                           sink = callback(v);
                                   }));
            b.bare = std::min(b.bare, seconds_for([&] {
                                  for (const ModelText &t : b.texts)
                                      wsprintfA(buffer, t.format, t.number);
                              }));
            floor_text = b.texts.data();
            b.floor = std::min(b.floor, seconds_for([&] {
                                   for (double v : b.values)
                                       sink = floor_callback(v);
                               }));
        }
    }

    printf("fastest of %zu rounds of %zu calls per side\n", rounds, block_size);
    printf("%-18s %12s %12s %7s %12s\n", "formatter", "formatter ns", "wsprintfA ns", "ratio", "floor ratio");
    for (const Bench &b : benches)
        printf("%-18s %12.1f %12.1f %7.3f %12.3f\n", b.readout->name, 1e9 * b.formatter / block_size,
               1e9 * b.bare / block_size, b.formatter / b.bare, b.floor / b.bare);
    return 0;
}
