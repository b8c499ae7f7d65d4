// Heading and course texts: the value truncated, its low 16 bits, three digits.
#include "heading_panel.h"
#include "readout_value.h"

namespace {

constexpr char three_digits[] = "%03d";

double show_three_digits(const StringElement &readout, double value) {
    write_readout_text(readout, three_digits, readout_low_16(value));
    return value;
}

} // namespace

double __stdcall format_heading_readout(double value) { return show_three_digits(heading_readout, value); }
double __stdcall format_course_readout(double value) { return show_three_digits(course_readout, value); }
