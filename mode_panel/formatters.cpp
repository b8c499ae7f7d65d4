// Altitude, speed and Mach texts: each value truncated, then written into its
// own readout in that readout's format. The limit and the product are worked
// out on the value's bits, like the truncation, so that no formatter touches
// the x87 unit before it loads its result.
#include "mode_panel.h"
#include "readout_value.h"
#include "times_100.h"

namespace {

constexpr char five_digits[] = "%05d";
constexpr char three_digits[] = "%03d";
constexpr char point_two_digits[] = ".%02d";

// The limit, and it and +infinity as bits. Positive floats order as their
// bits do; every negative one has the sign bit set and a NaN lies above
// +infinity.
constinit const double speed_limit = 450.0;
constexpr uint64_t speed_limit_bits = 0x407C200000000000;
constexpr uint32_t speed_limit_integer = 450;
constexpr uint64_t positive_infinity_bits = 0x7FF0000000000000;

} // namespace

// Both ALT-group readouts: every digit of the low 32 bits; the value goes back
// as received.
double __stdcall format_altitude_readout(host_double value) {
    return show_readout(altitude_readout, five_digits, low_32_bits, value);
}

double __stdcall format_alt_right_readout(host_double value) {
    return show_readout(alt_right_readout, five_digits, low_32_bits, value);
}

// Only a value above the limit is replaced; not-a-number compares unordered
// and stays as it is. above is all ones or 0, and the number and the
// returned value's address are picked under it, so that no branch hangs on
// where the speed lies.
double __stdcall format_speed_readout(host_double value) {
    const uint64_t bits = float_bits(value);
    const uint32_t above = 0 - uint32_t{bits - (speed_limit_bits + 1) < positive_infinity_bits - speed_limit_bits};
    const uint32_t received = readout_low_bits(value);
    show_number(speed_readout, three_digits, (received ^ ((received ^ speed_limit_integer) & above)) & low_16_bits);
    const uintptr_t received_at = reinterpret_cast<uintptr_t>(&value);
    const uintptr_t shown_at = received_at ^ ((received_at ^ reinterpret_cast<uintptr_t>(&speed_limit)) & above);
    return loaded(*reinterpret_cast<const double *>(shown_at));
}

// Hundredths of Mach, truncated, not rounded: 0.29 gives 28.999999999999996
// and shows ".28". The product goes back, not the Mach number; it is made
// after the text, which needs only its integer.
double __stdcall format_mach_readout(host_double value) {
    const uint32_t low = low_word(value), high = high_word(value);
    show_number(mach_readout, point_two_digits, hundredths_integer(low, high) & low_16_bits);
    host_double product;
    times_100(low, high, reinterpret_cast<aliasing_word *>(&product));
    return loaded(product);
}
