#include "readout_value.h"

#include <windows.h>

int64_t readout_integer(double value) {
    constexpr double two_to_63 = 9223372036854775808.0;
    // Written so that not-a-number fails the test and takes the default.
    if (!(value > -two_to_63 && value < two_to_63))
        return INT64_MIN;
    // A conversion truncates by definition; the compiler switches the x87 unit
    // to truncation for the store and puts the caller's control word back.
    return static_cast<int64_t>(value);
}

void write_readout_text(const StringElement &readout, const char *format, int32_t number) {
    if (char *text = readout.text)
        wsprintfA(text, format, number);
}
