/*
 * Turns strings, doubles and ids into text for reports; the two string functions share one escaper
 * and differ only in bytes above 0x7F.
 */
#include "json_text.h"

#include "number_text.h"

#include <stdio.h>

#include <cmath>

namespace gaugebench {

namespace {

// The string literal; bytes from 0x80 up escaped too, or kept (UTF-8).
std::string json_literal(const std::string &text, bool escape_high) {
    std::string out = "\"";
    // Unsigned, so that a byte such as 0xE9 compares as 233 and not as a negative number below
    // 0x20.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F || (escape_high && c > 0x7F)) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

} // namespace

std::string json_string(const std::string &text) { return json_literal(text, true); }
std::string json_utf8(const std::string &utf8) { return json_literal(utf8, false); }

std::string json_number(double value) {
    return std::isfinite(value) ? number_text(value) : "null";
}

std::string id_text(uint32_t id) {
    char text[40];
    snprintf(text, sizeof text, "0x%X (%lu)", id, static_cast<unsigned long>(id));
    return text;
}

} // namespace gaugebench
