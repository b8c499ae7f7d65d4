// Every formatter against the model on random 64-bit floats under random x87
// control words (rounding, precision and exception masks all random): the
// same text, the same result bit for bit, no flag raised, nothing of the x87
// state changed. The seed is fixed, so a failure comes back on every run.
// Usage: formatter_differential_test <module name> <module path> [values per formatter]
#include <stdlib.h>
#include <string.h>

#include <random>

#include "check.h"
#include "formatter_check.h"
#include "module_under_test.h"

namespace {

constexpr unsigned long default_count = 100000;

// The values come from four draws in turn: any 64 bits; a float whose
// exponent lies near those of the readouts' ranges, 2^31, 2^32 and 2^63; the
// subnormals, infinities and NaNs; and a value a few units of the last place
// from 450, from 0.29 or from a power of two.
class ValueSource {
public:
    uint64_t next() {
        const uint64_t r = random_();
        const uint64_t sign = r & (uint64_t{1} << 63);
        const uint64_t fraction = random_() & ((uint64_t{1} << 52) - 1);
        switch (turn_++ % 4) {
        case 0:
            return r;
        case 1:
            return sign | (uint64_t{1013 + r % 60} << 52) | fraction;
        case 2:
            return sign | ((r & 1) ? uint64_t{0x7FF} << 52 : 0) | (fraction >> (r >> 1 & 63));
        default: {
            static constexpr uint64_t anchors[] = {0x407C200000000000, 0x3FD28F5C28F5C28F, 0x41E0000000000000,
                                                   0x41F0000000000000, 0x43E0000000000000, 0x3FF0000000000000};
            return (anchors[r % 6] + (r >> 8) % 9 - 4) | sign;
        }
        }
    }

private:
    std::mt19937_64 random_{0x7A71C0DE};
    unsigned turn_ = 0;
};

// Rounding in bits 10-11, precision 0 (24-bit), 2 (53-bit) or 3 (64-bit) in
// bits 8-9, any exception masks in bits 0-5; bit 6 reads 1.
uint16_t random_control(std::mt19937 &random) {
    static constexpr uint16_t precisions[] = {0x0000, 0x0200, 0x0300};
    const uint32_t r = random();
    return static_cast<uint16_t>((r & 0x0C00) | precisions[(r >> 16) % 3] | (r & 0x003F) | 0x0040);
}

} // namespace

int main(int argc, char **argv) {
    unsigned long count = default_count;
    if (argc == 4) {
        count = strtoul(argv[3], nullptr, 10);
        argc = 3;
    }
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    const std::vector<ModelledReadout> readouts = modelled_readouts(test.host, *test.expected);
    check(!readouts.empty(), "%s: no readout the model knows", argv[1]);
    call_in_progress.module = argv[1];
    report_faults();

    for (const ModelledReadout &readout : readouts) {
        ValueSource values;
        std::mt19937 controls{0x5EED};
        int failures = 0;
        for (unsigned long i = 0; i < count && failures < 20; ++i)
            if (!check_formatter_call(test.host, readout, values.next(), random_control(controls)))
                ++failures;
    }
    return check_summary("formatter_differential");
}
