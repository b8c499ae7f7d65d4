// Reading variable ids and values, and whole numbers, the way users write
// them on a command line, in a script or in a panel file.
#include "variable_values.h"

#include <errno.h>
#include <stdlib.h>
#include <strings.h>

#include <cmath>
#include <limits>

namespace gaugebench {

bool parse_variable_id(const std::string &text, uint32_t &id, std::string &why) {
    // A bare "0x" is too short to count as hex and is refused below for its "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // Checked before strtoull, which would skip leading blanks and take a sign by itself: "-1"
    // stops here.
    const char *allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
        why = "\"" + text + "\" is not a variable id (write it in hex like 0x6A or in decimal)";
        return false;
    }
    errno = 0;
    const unsigned long long value = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    // 4294967296 still fits the 64-bit value and is refused by the comparison; ERANGE catches
    // numbers too long even for that. `id` is left alone on failure.
    if (errno == ERANGE || value > 0xFFFFFFFFull) {
        why = "variable id " + text + " does not fit in 32 bits";
        return false;
    }
    id = static_cast<uint32_t>(value);
    return true;
}

bool parse_variable_value(const std::string &text, double &value, std::string &why) {
    // Filled in ahead for the failures below; it means something only when the result is false.
    why = "\"" + text + "\" is not a number (write a decimal, an exponent form, nan or inf)";
    std::string body = text;
    bool negative = false;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
        negative = body[0] == '-';
        body.erase(0, 1);
    }
    // A sign before nan is accepted and has no effect.
    if (strcasecmp(body.c_str(), "nan") == 0) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (strcasecmp(body.c_str(), "inf") == 0 || strcasecmp(body.c_str(), "infinity") == 0) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // Digits, one point, an exponent: nothing that strtod would read otherwise.
    if (body.empty() || body.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        body.find_first_of("0123456789") == std::string::npos)
        return false;
    char *end = nullptr;
    // Parsed from the whole text, sign included. "1-2" and "1.2.3" pass the character check, but
    // strtod stops early and `end` shows it; `value` has been written by then.
    value = strtod(text.c_str(), &end);
    return end && *end == 0;
}

bool parse_assignment(const std::string &text, uint32_t &id, double &value, std::string &why) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        why = "\"" + text + "\" is not VAR=VALUE";
        return false;
    }
    // The id comes first, so a bad id leaves `value` untouched, while a bad value comes after `id`
    // has been set.
    return parse_variable_id(text.substr(0, equals), id, why) &&
           parse_variable_value(text.substr(equals + 1), value, why);
}

bool parse_whole_number(const std::string &text, int low, int high, int &value) {
    char *end = nullptr;
    errno = 0;
    const long parsed = strtol(text.c_str(), &end, 10);
    // strtol gives 0 for an empty text, which could lie in the range, hence the separate test.
    // ERANGE marks a number cut to the limit of long, which could equal `high`.
    if (text.empty() || *end != '\0' || errno == ERANGE || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace gaugebench
