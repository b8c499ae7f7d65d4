/*
 * Shows a module's captured output in two forms, as lines of text and as members of a JSON object.
 * Both use the total to tell whether anything was printed and the kept bytes for what to show.
 */
#include "printed_text.h"

#include <stdio.h>

#include "json_text.h"

namespace gaugebench {

std::string printed_lines(const std::string &name, const PrintedText &printed) {
    if (printed.empty())
        return "";
    std::string out, line;
    auto end_line = [&] {
        out += name + " printed: " + line + "\n";
        line.clear();
    };
    const std::string &text = printed.kept;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the '\r' of a "\r\n" pair is dropped; one standing alone shows as \x0D.
        if (c == '\n')
            end_line();
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        } else
            line += char(c);
    }
    // Output that does not end in a newline still has its last line here.
    if (!line.empty())
        end_line();
    if (printed.total > text.size())
        out += name + " printed " + std::to_string(printed.total - text.size()) +
               " bytes more, not shown\n";
    return out;
}

std::string with_printed_members(const std::string &object, const PrintedText &printed) {
    // The last brace closes the outermost object. The new members follow a comma, so the object
    // must already have one.
    const size_t close = object.rfind('}');
    if (printed.empty() || close == std::string::npos)
        return object;
    return object.substr(0, close) + ", \"printed\": " + json_string(printed.kept) +
           ", \"printed_bytes\": " + std::to_string(printed.total) + object.substr(close);
}

} // namespace gaugebench
