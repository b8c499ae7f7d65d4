#include "readout_value.h"

#include <windows.h>

namespace {

// A 64-bit float has a sign, an 11-bit exponent field biased by 1023 and a
// 52-bit fraction; the integer bit is implied except in zeros and
// subnormals (field 0), which have the exponent of the smallest normal.
// Field 0x7FF holds the infinities and NaNs.
constexpr int all_ones_field = 0x7FF;
int exponent_field(uint64_t bits) { return static_cast<int>(bits >> 52) & all_ones_field; }

// The 80-bit form the x87 unit loads: a 64-bit significand whose integer bit
// (bit 63) is shown, then the sign and a 15-bit exponent biased by 16383.
#pragma pack(push, 2)
struct X87Extended {
    uint64_t significand;
    uint16_t sign_and_exponent;
};
#pragma pack(pop)
static_assert(sizeof(X87Extended) == 10);

constexpr uint64_t integer_bit = uint64_t{1} << 63;
constexpr uint64_t quiet_bit = uint64_t{1} << 62;

// In 80 bits a subnormal is normal: its first one moves up to the integer
// bit. A NaN comes out quiet, as a load makes it.
X87Extended extended_of(uint64_t bits) {
    const int field = exponent_field(bits);
    uint64_t significand = bits << 11 & ~integer_bit;
    int exponent = 16383 - 1023 + field;
    if (field == all_ones_field) {
        exponent = 0x7FFF;
        significand |= integer_bit | (significand ? quiet_bit : 0);
    } else if (field) {
        significand |= integer_bit;
    } else if (significand) {
        for (++exponent; !(significand & integer_bit); --exponent)
            significand <<= 1;
    } else {
        exponent = 0;
    }
    return {significand, static_cast<uint16_t>((bits >> 63 ? 0x8000 : 0) | exponent)};
}

// A load of a 64-bit float raises invalid for a signalling NaN and denormal
// for a subnormal, nothing for any other; a load of the 80-bit form never
// raises anything. The values of field 0 and 0x7FF take the 80-bit road, the
// rest are loaded as they are.
double loaded(const double &value) {
    const uint64_t bits = float_bits(value);
    const int field = exponent_field(bits);
    double result;
    if (field == 0 || field == all_ones_field) {
        const X87Extended extended = extended_of(bits);
        asm("fldt %1" : "=t"(result) : "m"(extended));
    } else {
        asm("fldl %1" : "=t"(result) : "m"(value));
    }
    return result;
}

} // namespace

int64_t readout_integer(uint64_t bits) {
    const int exponent = exponent_field(bits) - 1023;
    if (exponent >= 63) // NaN, the infinities, 2^63 and beyond
        return INT64_MIN;
    if (exponent < 0) // magnitudes below 1
        return 0;
    // The significand with its integer bit at bit 63, shifted down so that
    // bit 63 - exponent, the units' bit, becomes bit 0: the fraction falls off.
    const uint64_t magnitude = ((bits << 11) | integer_bit) >> (63 - exponent);
    return bits >> 63 ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

void write_readout_text(const StringElement &readout, const char *format, int32_t number) {
    if (char *text = readout.text)
        wsprintfA(text, format, number);
}

double show_readout(const StringElement &readout, const char *format, uint32_t mask, const double &value) {
    const int64_t integer = readout_integer(float_bits(value));
    write_readout_text(readout, format, static_cast<int32_t>(static_cast<uint32_t>(integer) & mask));
    return loaded(value);
}
