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
inline uint64_t float_bits(double value) {
    uint32_t half[2];
    memcpy(half, &value, sizeof half);
    return uint64_t{half[1]} << 32 | half[0];
}

// The 80-bit form the x87 unit loads: a 64-bit significand whose integer bit
// (bit 63) is shown, then the sign and a 15-bit exponent biased by 16383.
#pragma pack(push, 2)
struct X87Extended {
    uint64_t significand;
    uint16_t sign_and_exponent;
};
#pragma pack(pop)
static_assert(sizeof(X87Extended) == 10);

// The 80-bit form of the 64-bit float with these bits, as a load of it would
// leave it in st(0): exact, and a signalling NaN quieted.
X87Extended extended_of(uint64_t bits);

// The value truncated toward zero. Not-a-number, the infinities and
// magnitudes of 2^63 and more give -2^63.
int64_t integer_of(const X87Extended &value);

inline int64_t readout_integer(uint64_t bits) { return integer_of(extended_of(bits)); }
inline uint16_t readout_low_16(double value) { return static_cast<uint16_t>(readout_integer(float_bits(value))); }
inline int32_t readout_low_32(double value) { return static_cast<int32_t>(readout_integer(float_bits(value))); }

// Writes number into the readout's host buffer with a wsprintfA format. A host
// that has not supplied the buffer gets nothing written.
void write_readout_text(const StringElement &readout, const char *format, int32_t number);

// The whole of a formatter: writes the low bits of the value's integer (those
// in mask) into the readout's buffer with a wsprintfA format, and returns the
// 64-bit float with these bits in st(0), exactly as a load of it would leave
// it there (a signalling NaN quieted), but loaded in its 80-bit form, which
// raises nothing. Formatters return its result as it is.
double show_readout(const StringElement &readout, const char *format, uint32_t mask, uint64_t bits);

inline constexpr uint32_t low_16_bits = 0xFFFF;
inline constexpr uint32_t low_32_bits = 0xFFFFFFFF;
