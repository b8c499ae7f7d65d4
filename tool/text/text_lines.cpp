/*
 * Cuts a text into lines in one forward scan, dropping the carriage return that a Windows line end
 * leaves.
 */
#include "text_lines.h"

namespace gaugebench {

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // Past the newline: "a\n" gives one line, "a\n\n" a second, empty one.
        start = end + 1;
    }
    return lines;
}

} // namespace gaugebench
