#include "json_syntax.h"

#include <string.h>

namespace {

struct Reader {
    const std::string &text;
    size_t at = 0;

    void space() {
        while (at < text.size() && strchr(" \t\r\n", text[at]))
            ++at;
    }
    bool take(char c) {
        space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool word(const char *w) {
        const size_t n = strlen(w);
        if (text.compare(at, n, w) != 0)
            return false;
        at += n;
        return true;
    }
    bool string() {
        if (!take('"'))
            return false;
        while (at < text.size() && text[at] != '"') {
            if (static_cast<unsigned char>(text[at]) < 0x20)
                return false;
            if (text[at] == '\\') {
                ++at;
                if (at >= text.size() || !strchr("\"\\/bfnrtu", text[at]))
                    return false;
            }
            ++at;
        }
        return take('"');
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
