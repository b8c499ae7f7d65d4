// Command-line quoting as a library: each argument of a table, quoted into a
// command line and split again by the system's parser, comes back as it was;
// one that needs no quotes stays bare.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "command_line.h"
#include "wide_text.h"

int main() {
    const struct {
        const char *arg;
        bool bare;  // written as it is
    } cases[] = {
        {"plain", true},
        {"C:\\folder\\file.gau", true},
        {"", false},
        {"two words", false},
        {"tab\there", false},
        {"line\nend", false},
        {"say \"hi\"", false},
        {"\"", false},
        {"ends in a backslash\\", false},
        {"C:\\with space\\", false},
        {"backslashes \\\\\" then a quote", false},
        {"\\\\server\\share", true},
        {"trailing\\\\ ", false},
        {"gr\xc3\xbc\xc3\x9f \xe2\x9c\x88", false},
    };
    for (const auto &c : cases) {
        const std::string quoted = gaugebench::quoted_argument(c.arg);
        check((quoted == c.arg) == c.bare, "[%s]: written [%s]", c.arg, quoted.c_str());
        const std::string line = gaugebench::command_line_of("prog.exe", {"first", c.arg, "last"});
        int count = 0;
        wchar_t **argv = CommandLineToArgvW(gaugebench::widen(line).c_str(), &count);
        if (!check(argv && count == 4, "[%s]: %s splits into %d arguments", c.arg, line.c_str(), count))
            continue;
        check(gaugebench::narrow(argv[1]) == "first" && gaugebench::narrow(argv[2]) == c.arg &&
                  gaugebench::narrow(argv[3]) == "last",
              "[%s]: %s gives back [%s]", c.arg, line.c_str(), gaugebench::narrow(argv[2]).c_str());
        LocalFree(argv);
    }
    return check_summary("command_line_test");
}
