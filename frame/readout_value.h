// The integer a readout shows for a host value, the text it writes, and the
// value it hands back. All of it is worked out from the value's bits with
// integer arithmetic: a host may leave any x87 rounding mode, precision and
// exception mask in force, and a formatter neither reads nor changes them,
// nor raises an exception flag, whatever the value (signalling NaNs too).
//
// The routines a formatter runs at every call are inline: every call and every
// copy of the value on the way to wsprintfA shows in the formatter's time.
#pragma once

#include <stdint.h>
#include <string.h>

#include "gauge_frame.h"

// The 64 bits of a 64-bit float in memory, read as two 32-bit words: no x87
// load, which would raise invalid for a signalling NaN and denormal for a
// subnormal. (Copied as one 64-bit piece, the compiler may move the value on
// with an x87 load and store.)
inline uint64_t float_bits(const double &value) {
    uint32_t low, high;
    memcpy(&low, &value, sizeof low);
    memcpy(&high, reinterpret_cast<const char *>(&value) + sizeof low, sizeof high);
    return uint64_t{high} << 32 | low;
}

// A 64-bit float has a sign, an 11-bit exponent field biased by 1023 and a
// 52-bit fraction; the integer bit is implied except in zeros and subnormals
// (field 0). Field 0x7FF holds the infinities and NaNs.
inline int exponent_field(uint64_t bits) { return static_cast<int>(bits >> 52) & 0x7FF; }

// The value truncated toward zero. Not-a-number, the infinities and
// magnitudes of 2^63 and more give -2^63.
inline int64_t readout_integer(uint64_t bits) {
    const int exponent = exponent_field(bits) - 1023;
    if (exponent >= 63) // NaN, the infinities, 2^63 and beyond
        return INT64_MIN;
    if (exponent < 0) // magnitudes below 1
        return 0;
    // The significand with its integer bit at bit 63, shifted down so that
    // bit 63 - exponent, the units' bit, becomes bit 0: the fraction falls off.
    const uint64_t magnitude = ((bits << 11) | uint64_t{1} << 63) >> (63 - exponent);
    return bits >> 63 ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

inline uint16_t readout_low_16(double value) { return static_cast<uint16_t>(readout_integer(float_bits(value))); }
inline int32_t readout_low_32(double value) { return static_cast<int32_t>(readout_integer(float_bits(value))); }

// Writes number into the readout's host buffer with a wsprintfA format. A host
// that has not supplied the buffer gets nothing written.
void write_readout_text(const StringElement &readout, const char *format, int32_t number);

// The 64-bit float with these bits in st(0), loaded in its 80-bit form, which
// raises nothing; a signalling NaN comes out quiet, as a load makes it.
double loaded_in_80_bits(uint64_t bits);

// The value in st(0), as a load of it leaves it there. A load of a 64-bit
// float (the plain return) raises invalid for a signalling NaN and denormal
// for a subnormal, nothing for any other: the values of field 0 and 0x7FF
// take the 80-bit road.
inline double loaded(const double &value) {
    const int field = exponent_field(float_bits(value));
    if (field == 0 || field == 0x7FF)
        return loaded_in_80_bits(float_bits(value));
    return value;
}

// The whole of a formatter: writes the low bits of the value's integer (those
// in mask) into the readout's buffer with a wsprintfA format, and returns the
// value in st(0). Formatters return its result as it is.
inline double show_readout(const StringElement &readout, const char *format, uint32_t mask, const double &value) {
    const int64_t integer = readout_integer(float_bits(value));
    write_readout_text(readout, format, static_cast<int32_t>(static_cast<uint32_t>(integer) & mask));
    return loaded(value);
}

inline constexpr uint32_t low_16_bits = 0xFFFF;
inline constexpr uint32_t low_32_bits = 0xFFFFFFFF;
