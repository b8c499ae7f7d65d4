// Altitude, speed and Mach texts: each value truncated, then written into its
// own readout in that readout's format.
#include "mode_panel.h"
#include "readout_value.h"
#include "x87_product.h"

namespace {

constexpr char five_digits[] = "%05d";
constexpr char three_digits[] = "%03d";
constexpr char point_two_digits[] = ".%02d";

constexpr double speed_limit = 450.0;

// Both ALT-group readouts: every digit of the low 32 bits; the value goes back
// as received.
double show_five_digits(const StringElement &readout, double value) {
    write_readout_text(readout, five_digits, readout_low_32(value));
    return value;
}

} // namespace

double __stdcall format_altitude_readout(double value) { return show_five_digits(altitude_readout, value); }
double __stdcall format_alt_right_readout(double value) { return show_five_digits(alt_right_readout, value); }

// Only a value above the limit is replaced; not-a-number compares unordered
// and stays as it is.
double __stdcall format_speed_readout(double value) {
    if (value > speed_limit)
        value = speed_limit;
    write_readout_text(speed_readout, three_digits, readout_low_16(value));
    return value;
}

// Hundredths of Mach, truncated, not rounded: 0.29 gives 28.999999999999996
// and shows ".28". The product goes back, not the Mach number.
double __stdcall format_mach_readout(double value) {
    double hundredths = times_100_nearest(value);
    write_readout_text(mach_readout, point_two_digits, readout_low_16(hundredths));
    return hundredths;
}
