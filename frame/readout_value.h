// The integer a readout shows for a host value, the text it writes, and the
// value it hands back. All of it is worked out from the value's bits with
// integer arithmetic: a host may leave any x87 rounding mode, precision and
// exception mask in force, and a formatter neither reads nor changes them,
// nor raises an exception flag, whatever the value (signalling NaNs too).
//
// What a formatter runs at every call is inline, and the common magnitudes
// take a short path; the rare values go to small shared routines, which take
// their arguments in registers (regparm: they are the module's own).
#pragma once

#include <windows.h>

#include <stdint.h>
#include <string.h>

#include "gauge_frame.h"

// A 64-bit float as the host passes it to a formatter: on the stack, at a
// 4-byte boundary. A parameter declared so is read where it lies; declared a
// plain double, the compiler first copies it to an 8-byte boundary.
using host_double = double [[gnu::aligned(4)]];

// The two 32-bit words of a 64-bit float, read where it lies in memory: no
// x87 load, which would raise invalid for a signalling NaN and denormal for a
// subnormal, and no copy of it (the words are read as words that may alias
// it).
using aliasing_word = uint32_t [[gnu::may_alias]];
inline uint32_t low_word(const double &value) { return reinterpret_cast<const aliasing_word *>(&value)[0]; }
inline uint32_t high_word(const double &value) { return reinterpret_cast<const aliasing_word *>(&value)[1]; }
inline uint64_t float_bits(const double &value) { return uint64_t{high_word(value)} << 32 | low_word(value); }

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

// The low 32 bits of readout_integer, for the values off the short path.
[[gnu::regparm(2)]] uint32_t readout_low_bits_of_rest(uint32_t low, uint32_t high);

// The low 32 bits of the value's integer. From 1 up to below 2^32 the
// integer is the top 32 bits of the significand shifted down: one 32-bit
// shift. Below 1 the exponent, taken unsigned, wraps past 31.
inline uint32_t readout_low_bits(const double &value) {
    const uint32_t low = low_word(value), high = high_word(value);
    const uint32_t exponent = ((high >> 20) & 0x7FF) - 1023;
    if (exponent > 31)
        return readout_low_bits_of_rest(low, high);
    const uint32_t top = (high << 11 | low >> 21 | 0x80000000) >> (31 - exponent);
    return static_cast<int32_t>(high) < 0 ? 0 - top : top;
}

// The 64-bit float with these bits in st(0), loaded in its 80-bit form, which
// raises nothing; a signalling NaN comes out quiet, as a load makes it.
[[gnu::regparm(2)]] double loaded_in_80_bits(uint32_t low, uint32_t high);

// The value in st(0), as a load of it leaves it there. A load of a 64-bit
// float raises invalid for a signalling NaN and denormal for a subnormal,
// nothing for any other: the values of field 0 and 0x7FF (those whose field
// plus one has no bit in the field's upper ten) take the 80-bit road.
inline double loaded(const double &value) {
    if (((high_word(value) + 0x00100000) & 0x7FE00000) == 0)
        return loaded_in_80_bits(low_word(value), high_word(value));
    double result;
    asm("fldl %1" : "=t"(result) : "m"(value));
    return result;
}

// The whole of a formatter: writes the low bits of the value's integer (those
// in mask) into the readout's host buffer with a wsprintfA format, and
// returns the value in st(0). A host that has not supplied the buffer gets
// nothing written. The value is in memory before wsprintfA runs, so that the
// load after it reads the cache and does not wait for a store on its way.
inline double show_readout(const StringElement &readout, const char *format, uint32_t mask, const double &value) {
    const uint32_t number = readout_low_bits(value) & mask;
    asm("" : : "m"(value));
    if (char *text = readout.text)
        wsprintfA(text, format, static_cast<int>(number));
    return loaded(value);
}

inline constexpr uint32_t low_16_bits = 0xFFFF;
inline constexpr uint32_t low_32_bits = 0xFFFFFFFF;
