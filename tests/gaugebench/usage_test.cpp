// The program's usage: --help and COMMAND --help on standard output with exit
// code 0; bad usage and unreadable files on standard error with exit code 2.
// Usage: usage_test <gaugebench.exe> <module path>
#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

struct UsageCase {
    std::vector<std::string> args;
    unsigned long exit_code;
    bool on_stdout;        // where the text goes; the other stream stays empty
    const char *text;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: usage_test <gaugebench.exe> <module path>\n");
        return 2;
    }
    const std::string tool = argv[1], module = argv[2];
    const UsageCase cases[] = {
        {{"--help"}, 0, true, "usage: gaugebench COMMAND"},
        {{"check", "--help"}, 0, true, "usage: gaugebench check"},
        {{"click", "--help"}, 0, true, "usage: gaugebench click"},
        {{"run", "--help"}, 0, true, "usage: gaugebench run"},
        {{}, 2, false, "usage: gaugebench COMMAND"},
        {{"frobnicate"}, 2, false, "unknown command \"frobnicate\""},
        {{"check"}, 2, false, "usage: gaugebench check"},
        {{"check", "--frob", module}, 2, false, "unknown option \"--frob\""},
        {{"check", "no/such/file.gau"}, 2, false, "no/such/file.gau: cannot read the file"},
        {{"click", module, "1"}, 2, false, "usage: gaugebench click"},
        {{"click", module, "x", "1"}, 2, false, "usage: gaugebench click"},
        {{"click", module, "1", "y"}, 2, false, "Y \"y\" is not a whole number of pixels"},
        {{"run", module}, 2, false, "usage: gaugebench run"},
        {{"run", module, "no/such/script.gbs"}, 2, false,
         "no/such/script.gbs: cannot read the file: there is no such file"},
    };
    for (const UsageCase &c : cases) {
        std::string line;
        for (const std::string &arg : c.args)
            line += " " + arg;
        const ToolResult r = run_tool(tool, c.args);
        const std::string &said = c.on_stdout ? r.out : r.err;
        const std::string &other = c.on_stdout ? r.err : r.out;
        check(r.exit_code == c.exit_code && holds(said, c.text) && other.empty(),
              "gaugebench%s: exit code %lu, stdout \"%.80s\", stderr \"%.80s\"", line.c_str(),
              r.exit_code, r.out.c_str(), r.err.c_str());
    }
    return check_summary("usage_test");
}
