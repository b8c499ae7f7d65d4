// Heading and course texts: the value truncated, its low 16 bits, three digits.
// The value goes back as received.
#include "heading_panel.h"
#include "readout_value.h"

namespace {

constexpr char three_digits[] = "%03d";

} // namespace

double __stdcall format_heading_readout(host_double value) {
    return show_readout(heading_readout, three_digits, low_16_bits, value);
}

double __stdcall format_course_readout(host_double value) {
    return show_readout(course_readout, three_digits, low_16_bits, value);
}
