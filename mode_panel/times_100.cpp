#include "times_100.h"

namespace {

constexpr uint64_t sign_bit = uint64_t{1} << 63;
constexpr uint64_t integer_bit = uint64_t{1} << 52;
constexpr uint64_t quiet_bit = uint64_t{1} << 51;
constexpr uint64_t infinity_bits = uint64_t{0x7FF} << 52;
constexpr int all_ones_exponent = 0x7FF;

} // namespace

uint64_t times_100(uint64_t bits) {
    const uint64_t sign = bits & sign_bit;
    const int exponent = static_cast<int>(bits >> 52) & all_ones_exponent;
    const uint64_t fraction = bits & (integer_bit - 1);
    if (exponent == all_ones_exponent)
        return fraction ? bits | quiet_bit : bits;

    // value = significand x 2^(scale - 1075): a subnormal has no integer bit
    // and the scale of the smallest normal. The exact product needs at most
    // 60 bits.
    const uint64_t product = (exponent ? integer_bit | fraction : fraction) * 100;
    // Below 2^53 the product comes from a zero or a subnormal and stands as it
    // is: a subnormal, or from 2^52 on a normal float of the smallest exponent.
    if (product < integer_bit << 1)
        return sign | product;

    // Round to 53 bits, ties to even: add just under half a unit of the last
    // kept place, plus the kept part's lowest bit, then drop the bits below.
    // The product lies from 2^53 up to below 2^60, so from 1 to 7 bits go, all
    // of them in the low word; the high word's length (bsr, a 386
    // instruction) tells how many.
    const uint32_t high = static_cast<uint32_t>(product >> 32);
    const uint32_t low = static_cast<uint32_t>(product);
    const int dropped = 11 - __builtin_clz(high);
    const uint32_t round_up = ((1u << (dropped - 1)) - 1) + ((low >> dropped) & 1);
    const uint64_t kept = (product + round_up) >> dropped;

    // The exponent field less one: kept's integer bit adds the one, and a
    // rounding carry to 2^53 one more.
    const int field = (exponent ? exponent : 1) + dropped - 1;
    if (field + static_cast<int>(kept >> 52) >= all_ones_exponent)
        return sign | infinity_bits;
    return sign | ((static_cast<uint64_t>(field) << 52) + kept);
}
