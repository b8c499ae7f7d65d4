// The rare values' side of the readout value: off the formatters' short
// path, built for size.
#include "readout_value.h"

namespace {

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
// bit. A NaN comes out quiet.
X87Extended extended_of(uint64_t bits) {
    const int field = exponent_field(bits);
    uint64_t significand = bits << 11 & ~integer_bit;
    int exponent = 16383 - 1023 + field;
    if (field == 0x7FF) {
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

} // namespace

uint32_t readout_low_bits_of_rest(uint32_t low, uint32_t high) {
    return static_cast<uint32_t>(readout_integer(uint64_t{high} << 32 | low));
}

double loaded_in_80_bits(uint32_t low, uint32_t high) {
    const X87Extended extended = extended_of(uint64_t{high} << 32 | low);
    double result;
    asm("fldt %1" : "=t"(result) : "m"(extended));
    return result;
}
