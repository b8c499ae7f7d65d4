// The few pieces of JSON the tool writes by hand.
#pragma once

#include <stdint.h>

#include <string>

namespace gaugebench {

// A JSON string literal, quotes included, with control characters escaped.
std::string json_string(const std::string &text);
// A double as JSON: the shortest exact form; null for nan and the infinities.
std::string json_number(double value);
// "0x0001A2B3"-style hex of a 32-bit id, for text reports: "0x10106 (65798)".
std::string id_text(uint32_t id);

} // namespace gaugebench
