// The few pieces of JSON the tool writes by hand.
#pragma once

#include <stdint.h>

#include <string>

namespace gaugebench {

// A JSON string literal, quotes included, of bytes that come from a module:
// every byte outside printable ASCII is escaped as \u00XX, so that a damaged
// record cannot put stray bytes into a report.
std::string json_string(const std::string &text);
// A JSON string literal of the tool's own UTF-8 text (paths, messages): its
// characters kept as they are, control characters escaped.
std::string json_utf8(const std::string &utf8);
// A double as JSON: the shortest exact form; null for nan and the infinities.
std::string json_number(double value);
// "0x0001A2B3"-style hex of a 32-bit id, for text reports: "0x10106 (65798)".
std::string id_text(uint32_t id);

} // namespace gaugebench
