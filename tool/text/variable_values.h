// Host variable values as users give them: "0x6A=1", "107=45.6", "0x74=inf";
// and the whole numbers of command lines, scripts and panel files.
#pragma once

#include <stdint.h>

#include <map>
#include <string>

namespace gaugebench {

// Variable id -> value. A variable that is not in the map is 0.
using VariableValues = std::map<uint32_t, double>;

// A variable id in hex ("0x6A") or decimal ("106"); false with why otherwise.
bool parse_variable_id(const std::string &text, uint32_t &id, std::string &why);
// Any double: decimal or exponent form, "nan", "inf", "-inf" (any case).
bool parse_variable_value(const std::string &text, double &value, std::string &why);
// "VAR=VALUE", both parts as above.
bool parse_assignment(const std::string &text, uint32_t &id, double &value, std::string &why);

// A whole decimal number from low to high, the whole text and nothing else:
// a scale, a pixel, a count of seconds.
bool parse_whole_number(const std::string &text, int low, int high, int &value);

} // namespace gaugebench
