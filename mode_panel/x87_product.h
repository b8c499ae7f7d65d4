// Hundredths from a host value, the same under every x87 control word.
#pragma once

// The 64-bit float nearest to value x 100 (ties to even), whatever rounding
// mode and precision the caller left in force; the caller's control word is
// in force again on return.
double times_100_nearest(double value);
