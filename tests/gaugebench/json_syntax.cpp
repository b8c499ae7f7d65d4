/*
 * Walks a text once from front to back by recursive descent, with one position that every reading
 * step moves forward. Both entry points build a reader on the caller's text, read one value, skip
 * the white space after it and succeed only if that reaches the end. Objects and arrays call back
 * into the value step for what they hold. Strings are decoded even when only the yes or no is
 * wanted, and kept only if a list was set beforehand.
 */
#include "json_syntax.h"

#include <stdlib.h>
#include <string.h>

namespace {

// A code point as UTF-8.
void append_utf8(std::string &out, unsigned long c) {
    // The size of the code point picks one to four bytes: 0xE9 takes the second branch and gives
    // 0xC3 0xA9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Holds the text by reference, so the text must outlive the reader. A failed step may leave the
// position moved, so callers give up on false unless the step is known to consume nothing.
struct Reader {
    const std::string &text;
    size_t at = 0;
    std::vector<std::string> *strings = nullptr; // every string's value, decoded, when wanted

    void space() {
        while (at < text.size() && strchr(" \t\r\n", text[at]))
            ++at;
    }
    bool take(char c) {
        // White space is skipped even when the character then does not match.
        space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool word(const char *w) {
        const size_t n = strlen(w);
        // On a mismatch the position stays, so value() can try the next word from the same place.
        if (text.compare(at, n, w) != 0)
            return false;
        at += n;
        return true;
    }
    // Four hex digits after "\\u"; false if they are not.
    bool hex4(unsigned long &value) {
        if (at + 4 > text.size())
            return false;
        const std::string digits = text.substr(at, 4);
        char *end = nullptr;
        value = strtoul(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 4)
            return false;
        at += 4;
        return true;
    }
    bool string() {
        if (!take('"'))
            return false;
        std::string decoded;
        while (at < text.size() && text[at] != '"') {
            if (static_cast<unsigned char>(text[at]) < 0x20)
                return false;
            if (text[at] != '\\') {
                decoded += text[at++];
                continue;
            }
            ++at;
            if (at >= text.size() || !strchr("\"\\/bfnrtu", text[at]))
                return false;
            const char escape = text[at++];
            if (escape != 'u') {
                // The two lists run in parallel: the place of the escape letter in the first picks
                // its character in the second.
                const char *from = "\"\\/bfnrt", *to = "\"\\/\b\f\n\r\t";
                decoded += to[strchr(from, escape) - from];
                continue;
            }
            unsigned long c = 0, low = 0;
            if (!hex4(c))
                return false;
            if (c >= 0xD800 && c < 0xDC00 && text.compare(at, 2, "\\u") == 0) {
                at += 2;
                if (!hex4(low) || low < 0xDC00 || low >= 0xE000)
                    return false;
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
            append_utf8(decoded, c);
        }
        if (!take('"'))
            return false;
        // Reached only after the closing quote, so an unfinished string is never added.
        if (strings)
            strings->push_back(decoded);
        return true;
    }
    bool number() {
        const size_t start = at;
        if (at < text.size() && text[at] == '-')
            ++at;
        const size_t digits = at;
        while (at < text.size() && strchr("0123456789.eE+-", text[at]))
            ++at;
        return at > digits && at > start;
    }
    bool value() {
        space();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c == '{') {
            ++at;
            if (take('}'))
                return true;
            // A comma leads back to a full member, so one right before the closing brace fails.
            do {
                if (!string() || !take(':') || !value())
                    return false;
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++at;
            if (take(']'))
                return true;
            do {
                if (!value())
                    return false;
            } while (take(','));
            return take(']');
        }
        if (c == '"')
            return string();
        return word("true") || word("false") || word("null") || number();
    }
};

} // namespace

bool is_one_json_document(const std::string &text) {
    Reader reader{text};
    if (!reader.value())
        return false;
    reader.space();
    return reader.at == text.size();
}

bool json_strings(const std::string &text, std::vector<std::string> &strings) {
    Reader reader{text};
    reader.strings = &strings;
    // Strings are appended to what the list already holds, and those read before a failure stay in
    // it.
    if (!reader.value())
        return false;
    reader.space();
    return reader.at == text.size();
}
