// Every formatter, called with all six x87 exceptions unmasked under each
// rounding mode and precision, on the values where a float conversion or
// multiply would raise one: it returns normally, raises no flag, leaves the
// control word and the register stack as it found them, and writes the text
// and returns the result that the model gives.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "check.h"
#include "formatter_check.h"
#include "module_under_test.h"
#include "x87.h"

namespace {

constexpr uint64_t sign = uint64_t{1} << 63;

uint64_t bits_of(double x) {
    uint64_t b;
    memcpy(&b, &x, sizeof b);
    return b;
}

// Each value with both signs, and each finite one's neighbours one unit of
// the last place either side.
std::vector<uint64_t> special_values() {
    const uint64_t exact[] = {
        0x7FF8000000000000, // quiet NaN
        0x7FFC000000000123, // quiet NaN with a payload
        0x7FF0000000000001, // signalling NaNs, smallest and largest payload
        0x7FF7FFFFFFFFFFFF,
        0x7FF0000000000000, // infinity
        0x0000000000000000, // zero
    };
    const uint64_t with_neighbours[] = {
        0x0000000000000001,       // smallest subnormal
        0x0008000000000000,       // a subnormal of middling size
        0x000FFFFFFFFFFFFF,       // largest subnormal
        0x0010000000000000,       // smallest normal
        bits_of(2147483648.0),    // 2^31
        bits_of(4294967296.0),    // 2^32
        bits_of(9223372036854775808.0), // 2^63
        bits_of(450.0),
        bits_of(0.29),
        bits_of(655.36),
        bits_of(1.7976931348623157e306), // about the largest float / 100
        0x7FEFFFFFFFFFFFFF,       // largest float
    };
    std::vector<uint64_t> values;
    for (uint64_t v : exact)
        values.insert(values.end(), {v, v | sign});
    for (uint64_t v : with_neighbours)
        for (uint64_t n : {v - 1, v, v + 1})
            if ((n & ~sign) < 0x7FF0000000000000 || n == v)
                values.insert(values.end(), {n, n | sign});
    return values;
}

} // namespace

int main(int argc, char **argv) {
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    const std::vector<ModelledReadout> readouts = modelled_readouts(test.host, *test.expected);
    check(!readouts.empty(), "%s: no readout the model knows", argv[1]);
    call_in_progress.module = argv[1];
    report_faults();

    const std::vector<uint64_t> values = special_values();
    for (const ModelledReadout &readout : readouts)
        for (const X87Mode &mode : x87_modes)
            for (uint64_t value : values)
                check_formatter_call(test.host, readout, value, mode.control & ~0x003F);
    return check_summary("untouched_fpu");
}
