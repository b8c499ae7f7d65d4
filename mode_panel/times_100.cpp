#include "times_100.h"

namespace {

// The fields as they lie in the high word.
constexpr uint32_t sign_bit = 0x80000000;
constexpr uint32_t integer_bit = 0x00100000;
constexpr uint32_t quiet_bit = 0x00080000;
constexpr uint32_t infinity_high = 0x7FF00000;
constexpr int all_ones_exponent = 0x7FF;

} // namespace

void times_100(uint32_t low, uint32_t high, uint32_t *product) {
    const uint32_t sign = high & sign_bit;
    const int exponent = static_cast<int>(high >> 20) & all_ones_exponent;
    const uint32_t fraction_high = high & (integer_bit - 1);
    if (exponent == all_ones_exponent) {
        product[0] = low;
        product[1] = fraction_high | low ? high | quiet_bit : high;
        return;
    }

    // value = significand x 2^(scale - 1075): a subnormal has no integer bit
    // and the scale of the smallest normal. The exact product needs at most
    // 60 bits, from two 32 x 32-bit multiplies (mul): the significand's high
    // word has at most 21 bits, so its part fits in 32.
    const uint32_t significand_high = exponent ? integer_bit | fraction_high : fraction_high;
    const uint64_t low_part = uint64_t{low} * 100;
    uint32_t product_low = static_cast<uint32_t>(low_part);
    uint32_t product_high = significand_high * 100 + static_cast<uint32_t>(low_part >> 32);
    // Below 2^53 the product comes from a zero or a subnormal and stands as it
    // is: a subnormal, or from 2^52 on a normal float of the smallest exponent.
    if (product_high < integer_bit << 1) {
        product[0] = product_low;
        product[1] = sign | product_high;
        return;
    }

    // Round to 53 bits, ties to even: add just under half a unit of the last
    // kept place, plus the kept part's lowest bit, then drop the bits below.
    // The product lies from 2^53 up to below 2^60, so from 1 to 7 bits go, all
    // of them in the low word; the high word's length (bsr, a 386
    // instruction) tells how many.
    const int dropped = 11 - __builtin_clz(product_high);
    const uint32_t round_up = ((1u << (dropped - 1)) - 1) + ((product_low >> dropped) & 1);
    product_low += round_up;
    product_high += product_low < round_up;
    const uint32_t kept_low = product_low >> dropped | product_high << (32 - dropped);
    const uint32_t kept_high = product_high >> dropped;

    // The exponent field less one: kept's integer bit adds the one, and a
    // rounding carry to 2^53 one more.
    const int field = (exponent ? exponent : 1) + dropped - 1;
    if (field + static_cast<int>(kept_high >> 20) >= all_ones_exponent) {
        product[0] = 0;
        product[1] = sign | infinity_high;
        return;
    }
    product[0] = kept_low;
    product[1] = sign | ((static_cast<uint32_t>(field) << 20) + kept_high);
}
