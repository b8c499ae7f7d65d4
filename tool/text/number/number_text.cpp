#include "number_text.h"

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

namespace gaugebench {

std::string number_text(double value) {
    if (isnan(value))
        return "nan";
    if (isinf(value))
        return value > 0 ? "inf" : "-inf";
    // The fewest digits that read back, from `fewest` digits up.
    auto read_back = [value](int fewest) {
        char text[40];
        for (int digits = fewest; digits <= 17; ++digits) {
            snprintf(text, sizeof text, "%.*g", digits, value);
            if (strtod(text, nullptr) == value)
                break;
        }
        return std::string(text);
    };
    // From one digit, 100 is "1e+02"; from six it is "100", and a value
    // that reads back from fewer has them padded with zeros, which %g
    // drops. Only numbers below the normal range, of fewer digits of
    // precision, can need fewer than six: 5e-324.
    const std::string plain = read_back(6);
    if (value == 0 || fabs(value) >= DBL_MIN)
        return plain;
    const std::string few = read_back(1);
    return few.size() < plain.size() ? few : plain;
}

} // namespace gaugebench
