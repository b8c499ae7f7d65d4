// Hundredths from a host value, worked out on the bits of the 64-bit float.
#pragma once

#include <stdint.h>

// Writes the two 32-bit words (low, then high) of the 64-bit float nearest to
// value x 100 (IEEE 754, ties to even), for a value given by its two words:
// what a multiply rounded once, to a 64-bit float, gives. A NaN comes out
// quieted, an infinity or a zero as it is, a product beyond the largest float
// as an infinity. Any value; built for size.
[[gnu::regparm(3)]] void times_100_of_any(uint32_t low, uint32_t high, uint32_t *product);

// The same, with a short path for the normal floats, the values a host
// passes: their significand m lies from 2^52 up to below 2^53, so m x 100 lies
// from 2^58 up to below 2^60, and doubled when below 2^59 it always keeps 53
// bits of 60 and drops 7. No branch hangs on the value's digits.
inline void times_100(uint32_t low, uint32_t high, uint32_t *product) {
    const uint32_t field = high >> 20 & 0x7FF;
    if (field - 1 >= 0x7FE) { // zeros, subnormals, infinities and NaNs
        times_100_of_any(low, high, product);
        return;
    }
    const uint64_t significand = uint64_t{(high & 0x000FFFFF) | 0x00100000} << 32 | low;
    uint64_t exact = significand * 100;
    // below 2^59: 1, else 0; doubled by adding itself under the mask
    const uint32_t short_by_one = (static_cast<uint32_t>(exact >> 32) >> 27) ^ 1;
    exact += exact & (0 - uint64_t{short_by_one});
    // Round to 53 bits, ties to even: just under half of the last kept place,
    // plus that place's bit, then the 7 bits below it go.
    exact += 0x3F + (static_cast<uint32_t>(exact) >> 7 & 1);
    const uint64_t kept = exact >> 7;
    const uint32_t kept_high = static_cast<uint32_t>(kept >> 32);
    // The exponent field less one: kept's integer bit (bit 20 of its high
    // word) adds the one, and a rounding carry to 2^53 one more.
    const uint32_t field_less_one = field + 6 - short_by_one;
    if (field_less_one + (kept_high >> 20) >= 0x7FF) {
        product[0] = 0;
        product[1] = (high & 0x80000000) | 0x7FF00000;
        return;
    }
    product[0] = static_cast<uint32_t>(kept);
    product[1] = (high & 0x80000000) | ((field_less_one << 20) + kept_high);
}

// The low 32 bits of the integer of times_100's product, for any value.
[[gnu::regparm(2)]] uint32_t hundredths_integer_of_any(uint32_t low, uint32_t high);

// The same, with a short path for the positive values from 2^-11 up to below
// 2^21 (field 1012 to 1043), which reaches the integer without the whole
// product: with m x 100 rounded to R, a multiple of 2^d (d = 6, or 7 from
// 2^59 on), the integer is R >> (1075 - field), a shift by 32 or more, so
// only R's high word counts: m x 100's high word plus the carry out of its
// low word when the rounding increment is added there. Both carries, for d =
// 6 and 7, are worked out side by side, so that the text's number waits for
// as few steps as may be.
inline uint32_t hundredths_integer(uint32_t low, uint32_t high) {
    const uint32_t biased = high >> 20;
    if (biased - 1012 > 31)
        return hundredths_integer_of_any(low, high);
    const uint64_t low_part = uint64_t{low} * 100;
    const uint32_t exact_low = static_cast<uint32_t>(low_part);
    const uint32_t exact_high = ((high & 0x000FFFFF) | 0x00100000) * 100 + static_cast<uint32_t>(low_part >> 32);
    // Just under half of the last kept place, plus that place's bit (ties to
    // even); the sum carries when it wraps.
    const uint32_t increment_6 = 31 + (exact_low >> 6 & 1), increment_7 = 63 + (exact_low >> 7 & 1);
    const uint32_t carry_6 = exact_low + increment_6 < increment_6, carry_7 = exact_low + increment_7 < increment_7;
    const uint32_t from_2_59 = exact_high >> 27; // 1 when d = 7
    const uint32_t carry = carry_6 ^ ((carry_6 ^ carry_7) & (0 - from_2_59));
    return (exact_high + carry) >> ((1043 - biased) & 31);
}
