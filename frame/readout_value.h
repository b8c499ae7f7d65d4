// The integer a readout shows for a host value, and the text it writes.
#pragma once

#include <stdint.h>

#include "gauge_frame.h"

// Truncates toward zero whatever x87 rounding mode is in force, and leaves the
// mode as it found it. Not-a-number, the infinities and magnitudes of 2^63 and
// more give -2^63.
int64_t readout_integer(double value);

inline uint16_t readout_low_16(double value) { return static_cast<uint16_t>(readout_integer(value)); }
inline int32_t readout_low_32(double value) { return static_cast<int32_t>(readout_integer(value)); }

// Writes number into the readout's host buffer with a wsprintfA format. A host
// that has not supplied the buffer gets nothing written.
void write_readout_text(const StringElement &readout, const char *format, int32_t number);
