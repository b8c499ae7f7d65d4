// The integer a readout shows for a host value, the text it writes, and the
// value it hands back. All of it is worked out from the value's bits with
// integer arithmetic: a host may leave any x87 rounding mode, precision and
// exception mask in force, and a formatter neither reads nor changes them,
// nor raises an exception flag, whatever the value (signalling NaNs too).
#pragma once

#include <stdint.h>
#include <string.h>

#include "gauge_frame.h"

// The 64 bits of a 64-bit float, copied as they are: no x87 load, which
// would raise invalid for a signalling NaN and denormal for a subnormal.
// Taken as two 32-bit words: copied as one 64-bit piece, the compiler may move
// the value on with an x87 load and store.
inline uint64_t float_bits(const double &value) {
    uint32_t half[2];
    memcpy(half, &value, sizeof half);
    return uint64_t{half[1]} << 32 | half[0];
}

// The value truncated toward zero. Not-a-number, the infinities and
// magnitudes of 2^63 and more give -2^63.
int64_t readout_integer(uint64_t bits);

inline uint16_t readout_low_16(double value) { return static_cast<uint16_t>(readout_integer(float_bits(value))); }
inline int32_t readout_low_32(double value) { return static_cast<int32_t>(readout_integer(float_bits(value))); }

// Writes number into the readout's host buffer with a wsprintfA format. A host
// that has not supplied the buffer gets nothing written.
void write_readout_text(const StringElement &readout, const char *format, int32_t number);

// The whole of a formatter: writes the low bits of the value's integer (those
// in mask) into the readout's buffer with a wsprintfA format, and returns the
// value in st(0), exactly as a load of it would leave it there (a signalling
// NaN quieted) but without raising anything. The value stays in memory, where
// the formatter has it, so that nothing copies it on through the x87 unit.
// Formatters return its result as it is.
double show_readout(const StringElement &readout, const char *format, uint32_t mask, const double &value);

inline constexpr uint32_t low_16_bits = 0xFFFF;
inline constexpr uint32_t low_32_bits = 0xFFFFFFFF;
