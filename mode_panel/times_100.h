// Hundredths from a host value, worked out on the bits of the 64-bit float.
#pragma once

#include <stdint.h>

// Writes the two 32-bit words (low, then high) of the 64-bit float nearest to
// value x 100 (IEEE 754, ties to even), for a value given by its two words:
// what a multiply rounded once, to a 64-bit float, gives. A NaN comes out
// quieted, an infinity or a zero as it is, a product beyond the largest float
// as an infinity.
[[gnu::regparm(3)]] void times_100(uint32_t low, uint32_t high, uint32_t *product);
