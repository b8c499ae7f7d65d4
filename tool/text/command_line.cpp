/*
 * Joins a program and its arguments into one command line, quoting each where needed.
 */
#include "command_line.h"

namespace gaugebench {

std::string quoted_argument(const std::string &arg) {
    // An empty argument must be quoted too, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    // Held back until the next character is known: two stay two before a letter but become five
    // before a quote.
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string command_line_of(const std::string &program, const Arguments &args) {
    std::string line = quoted_argument(program);
    for (const std::string &arg : args)
        line += " " + quoted_argument(arg);
    return line;
}

} // namespace gaugebench
