#include "readout_value.h"

#include <windows.h>

namespace {

constexpr uint64_t integer_bit = uint64_t{1} << 63;
constexpr uint64_t quiet_bit = uint64_t{1} << 62;
constexpr int extended_bias = 16383;
constexpr int all_ones = 0x7FFF;

} // namespace

// A 64-bit float has a sign, an 11-bit exponent biased by 1023 and a 52-bit
// fraction; the integer bit is implied except in zeros and subnormals, which
// have the exponent of the smallest normal. In 80 bits every one of those is
// normal: its first one moves up to the integer bit. A NaN comes out quiet,
// as a load makes it.
X87Extended extended_of(uint64_t bits) {
    const int exponent = static_cast<int>(bits >> 52) & 0x7FF;
    uint64_t significand = bits << 11 & ~integer_bit;
    int extended_exponent = extended_bias - 1023 + exponent;
    if (exponent == 0x7FF) {
        extended_exponent = all_ones;
        significand |= integer_bit | (significand ? quiet_bit : 0);
    } else if (exponent) {
        significand |= integer_bit;
    } else if (significand) {
        for (++extended_exponent; !(significand & integer_bit); --extended_exponent)
            significand <<= 1;
    } else {
        extended_exponent = 0;
    }
    return {significand, static_cast<uint16_t>((bits >> 63 ? 0x8000 : 0) | extended_exponent)};
}

// Bit 63 - e of the significand is the units' bit for an unbiased exponent
// e, and every bit below it falls off. One copy serves every caller, the
// formatters' shared routine too: the modules' code stays small.
[[gnu::noinline]] int64_t integer_of(const X87Extended &x) {
    const int exponent = (x.sign_and_exponent & all_ones) - extended_bias;
    if (exponent >= 63) // NaN, the infinities, 2^63 and beyond
        return INT64_MIN;
    if (exponent < 0) // magnitudes below 1
        return 0;
    const int64_t magnitude = static_cast<int64_t>(x.significand >> (63 - exponent));
    return x.sign_and_exponent & 0x8000 ? -magnitude : magnitude;
}

namespace {

// The value in st(0): loaded in its 80-bit form, which raises nothing.
double loaded(const X87Extended &x) {
    double result;
    asm("fldt %1" : "=t"(result) : "m"(x));
    return result;
}

} // namespace

void write_readout_text(const StringElement &readout, const char *format, int32_t number) {
    if (char *text = readout.text)
        wsprintfA(text, format, number);
}

double show_readout(const StringElement &readout, const char *format, uint32_t mask, uint64_t bits) {
    const X87Extended x = extended_of(bits);
    write_readout_text(readout, format, static_cast<int32_t>(static_cast<uint32_t>(integer_of(x)) & mask));
    return loaded(x);
}
