#include "times_100.h"

namespace {

// The fields as they lie in the high word.
constexpr uint32_t sign_bit = 0x80000000;
constexpr uint32_t integer_bit = 0x00100000;
constexpr uint32_t quiet_bit = 0x00080000;
constexpr uint32_t infinity_high = 0x7FF00000;
constexpr uint32_t all_ones_exponent = 0x7FF;

// The words of a 64-bit float as one integer, the high word above.
inline uint64_t words(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

// The product of a finite value, of exponent field 0 to 0x7FE.
inline uint64_t finite_times_100(uint32_t low, uint32_t high, uint32_t exponent) {
    // value = significand x 2^(scale - 1075): a subnormal has no integer bit
    // and the scale of the smallest normal. The exact product needs at most
    // 60 bits, from two 32 x 32-bit multiplies (mul): the significand's high
    // word has at most 21 bits, so its part fits in 32.
    const uint32_t significand_high = (high & (integer_bit - 1)) | (exponent ? integer_bit : 0);
    const uint64_t low_part = uint64_t{low} * 100;
    uint32_t product_low = static_cast<uint32_t>(low_part);
    uint32_t product_high = significand_high * 100 + static_cast<uint32_t>(low_part >> 32);
    uint32_t dropped, scale = exponent;
    if (exponent) {
        // A normal product has 59 or 60 bits: six go below 2^59, seven from
        // there.
        dropped = 6 + (product_high >> 27);
    } else {
        // A zero's or a subnormal's product: below 2^53 none go, and it
        // stands as it is; from there up to 6, as the high word's length
        // (bsr, a 386 instruction) tells.
        const int beyond = 31 - __builtin_clz(product_high | 1) - 20;
        dropped = beyond < 0 ? 0 : beyond;
        scale = 1;
    }

    // Round to 53 bits, ties to even: add just under half a unit of the last
    // kept place, plus the kept part's lowest bit (nothing when none go),
    // then drop the bits below.
    const uint32_t round_up = ((1u << dropped) - 1 + (product_low >> dropped & 1)) >> 1;
    product_low += round_up;
    product_high += product_low < round_up;
    const uint32_t kept_low = product_low >> dropped | (product_high << 1) << (31 - dropped);
    const uint32_t kept_high = product_high >> dropped;

    // The exponent field less one, and kept's integer bit adds the one (a
    // rounding carry to 2^53 one more). With none dropped the product has no
    // integer bit, or is the smallest normal's significand, of field 1.
    const uint32_t magnitude_high = ((scale + dropped - 1) << 20) + kept_high;
    const uint32_t sign = high & sign_bit;
    if (magnitude_high >= infinity_high)
        return words(0, sign | infinity_high);
    return words(kept_low, sign | magnitude_high);
}

} // namespace

void times_100(uint32_t low, uint32_t high, uint32_t *product) {
    const uint32_t exponent = high >> 20 & all_ones_exponent;
    uint64_t result;
    if (exponent != all_ones_exponent)
        result = finite_times_100(low, high, exponent);
    else if ((high & (integer_bit - 1)) | low)
        result = words(low, high | quiet_bit);
    else
        result = words(low, high);
    product[0] = static_cast<uint32_t>(result);
    product[1] = static_cast<uint32_t>(result >> 32);
}
