/*
 * Escapes byte by byte; multi-byte UTF-8 characters pass through whole.
 */
#include "xml_text.h"

namespace gaugebench {

std::string xml_text(const std::string &utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': case '\n': out += c; break;
        // Without the cast a byte such as 0xC3 would be negative where char is signed, and become
        // "?".
        default: out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

} // namespace gaugebench
