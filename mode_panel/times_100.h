// Hundredths from a host value, worked out on the bits of the 64-bit float.
#pragma once

#include <stdint.h>

// The bits of the 64-bit float nearest to value x 100 (IEEE 754, ties to
// even), for a value given by its bits: what a multiply rounded once, to a
// 64-bit float, gives. A NaN comes back quieted, an infinity or a zero as it
// is, a product beyond the largest float as an infinity.
uint64_t times_100(uint64_t bits);
