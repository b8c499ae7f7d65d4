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
// and stays as it is.
double __stdcall format_speed_readout(host_double value) {
    const uint64_t bits = float_bits(value);
    const bool above = bits > speed_limit_bits && bits <= positive_infinity_bits;
    return show_readout(speed_readout, three_digits, low_16_bits, above ? speed_limit : value);
}

// Hundredths of Mach, truncated, not rounded: 0.29 gives 28.999999999999996
// and shows ".28". The product goes back, not the Mach number.
double __stdcall format_mach_readout(host_double value) {
    host_double product;
    times_100(low_word(value), high_word(value), reinterpret_cast<aliasing_word *>(&product));
    return show_readout(mach_readout, point_two_digits, low_16_bits, product);
}
