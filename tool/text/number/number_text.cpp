#include "number_text.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

namespace gaugebench {

std::string number_text(double value) {
    if (isnan(value))
        return "nan";
    if (isinf(value))
        return value > 0 ? "inf" : "-inf";
    // Six digits first: a value that reads back from fewer has them padded
    // with zeros, which %g drops, and is written without the exponent
    // that fewer digits would need for 100 or 2500.
    char text[40];
    for (int digits = 6; digits <= 17; ++digits) {
        snprintf(text, sizeof text, "%.*g", digits, value);
        if (strtod(text, nullptr) == value)
            break;
    }
    return text;
}

} // namespace gaugebench
