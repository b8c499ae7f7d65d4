// The program's usage: --help and COMMAND --help on standard output with exit
// code 0; bad usage and unreadable files on standard error with exit code 2.
// Usage: usage_test <gaugebench.exe> <module path>
#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

// Runs the built tool once for each command line in a set of tables and compares its exit code,
// standard output and standard error with what the row expects. Rows of UsageCase say which stream
// should speak, while the error rows fix exit code 2 and standard error and build their text with
// usage_error. Between the tables, the top-level help is checked against the synopsis of each
// listed command, so the two must be changed together. A failed check is recorded and the loops go
// on, and check_summary turns the record into the exit code.
struct UsageCase {
    std::vector<std::string> args;
    unsigned long exit_code;
    bool on_stdout;        // where the text goes; the other stream stays empty
    const char *text;      // what it starts with (help) or all of it (an error)
};

// A usage error's whole text: the command, the reason, and where the usage is.
std::string usage_error(const std::string &command, const std::string &why) {
    // An empty command stands for the tool as a whole. With "" and "x" the result is 'gaugebench:
    // x', then 'see "gaugebench --help"'; with "check" both lines say "gaugebench check" instead,
    // so the hint leads to that command's own help.
    const std::string program = command.empty() ? "gaugebench" : "gaugebench " + command;
    return program + ": " + why + "\nsee \"" + program + " --help\"\n";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: usage_test <gaugebench.exe> <module path>\n");
        return 2;
    }
    const std::string tool = argv[1], module = argv[2];
    // Expected both when one coordinate is missing and when both are, so the sentence is kept in
    // one place.
    const std::string bad_arguments = "give a module file and the pixel's X and Y";
    // The last row is an empty command line: it must begin with the same usage as --help, but on
    // standard error and with exit code 2, because nothing was asked for.
    const std::vector<UsageCase> helps = {
        {{"--help"}, 0, true, "usage: gaugebench COMMAND"},
        {{"check", "--help"}, 0, true, "usage: gaugebench check"},
        {{"draw", "--help"}, 0, true, "usage: gaugebench draw"},
        {{"click", "--help"}, 0, true, "usage: gaugebench click"},
        {{"run", "--help"}, 0, true, "usage: gaugebench run"},
        {{"view", "--help"}, 0, true, "usage: gaugebench view"},
        {{}, 2, false, "usage: gaugebench COMMAND"},
    };
    for (const UsageCase &c : helps) {
        std::string line;
        for (const std::string &arg : c.args)
            line += " " + arg;
        const ToolResult r = run_tool(tool, c.args);
        // The row picks which stream must carry the text, and the other must be empty. rfind with
        // position 0 can match only at the very start, so it works as a "starts with" test and the
        // rest of the help may change freely.
        const std::string &said = c.on_stdout ? r.out : r.err;
        const std::string &other = c.on_stdout ? r.err : r.out;
        check(r.exit_code == c.exit_code && said.rfind(c.text, 0) == 0 && other.empty(),
              "gaugebench%s: exit code %lu, stdout \"%.80s\", stderr \"%.80s\"", line.c_str(),
              r.exit_code, r.out.c_str(), r.err.c_str());
    }
    // The top-level help names the options the commands share, and with each
    // exactly the commands whose own usage takes it.
    const ToolResult help = run_tool(tool, {"--help"});
    // Here an option only has to appear somewhere in the text. Which commands it is listed for is
    // compared further down, for a different list of options.
    for (const char *option : {"--json", "--panel", "--gauges", "--simulation", "--stop-wine",
                               "--time-limit", "--in-process", "--version"})
        check(holds(help.out, option), "gaugebench --help does not name %s", option);
    // usages below is filled in this order, so usages[k] belongs to commands[k]. A new command is
    // compared with the top-level help only once it is added here.
    const char *const commands[] = {"check", "draw", "click", "run", "view", "fuzz", "diff", "rules", "new"};
    std::vector<std::string> usages;
    for (const char *command : commands) {
        const std::string usage = run_tool(tool, {command, "--help"}).out;
        // Cutting at the first blank line keeps options mentioned in the explanations below it
        // from counting as taken. Without a blank line find gives npos and the whole text is kept.
        usages.push_back(usage.substr(0, usage.find("\n\n"))); // its synopsis
    }
    for (const char *option : {"--json", "--panel", "--gauges", "--scale", "--simulation", "--strict"}) {
        // "  --panel PANEL.CFG      draw, view, run: ...": the commands before the colon.
        const size_t at = help.out.find(std::string("\n  ") + option + " ");
        // at is the newline before the line, so the text starts at at + 1. If no newline follows,
        // the count becomes huge and substr stops at the end of the text.
        const std::string line = at == std::string::npos ? "" : help.out.substr(at + 1, help.out.find('\n', at + 1) - at - 1);
        const size_t colon = line.find(':');
        // Searching back from the colon finds the last double space before the command names,
        // however wide the column is. In the sample line above the colon is at 40 and the gap at
        // 23, so 15 characters from 25 are taken: "draw, view, run".
        const size_t gap = colon == std::string::npos ? std::string::npos : line.rfind("  ", colon);
        // Wrapped as ", draw, view, run," so that the first and last names have the same space
        // before and comma after as those between them.
        const std::string listed = gap == std::string::npos ? "" : ", " + line.substr(gap + 2, colon - gap - 2) + ",";
        // A missing line does not end the round: the loop below then also reports each command
        // whose usage takes the option.
        check(!listed.empty(), "gaugebench --help has no line for %s", option);
        for (size_t k = 0; k < std::size(commands); ++k) {
            // The space and comma make this a match of the whole name, not of a part of a longer
            // word.
            const bool named = holds(listed, std::string(" ") + commands[k] + ",");
            // In a synopsis an option counts when a space follows it, as before its value, or the
            // bracket that closes it. Written in another way it would be seen as not taken.
            const bool takes = holds(usages[k], std::string(option) + " ") || holds(usages[k], std::string(option) + "]");
            // Fails in both directions: a command named in the help whose usage lacks the option,
            // and one whose usage has it but is not named.
            check(named == takes, "gaugebench --help %s %s beside %s, whose usage %s it",
                  named ? "names" : "does not name", commands[k], option, takes ? "takes" : "does not take");
        }
    }

    // Every usage error in one form, exit code 2, nothing on standard output.
    struct ErrorCase {
        std::vector<std::string> args;
        std::string err;
    };
    // A bad --time-limit is reported under "gaugebench" even when it stands after "check", unlike
    // the commands' own options. A missing value gives the reason without the ', not "..."' that a
    // wrong value adds. In the click row with "-1", "-2" and "-x" only "-x" may be refused, so
    // negative coordinates must not be taken for options.
    const std::vector<ErrorCase> errors = {
        {{"frobnicate"}, usage_error("", "unknown command \"frobnicate\"")},
        {{"--version", "x"}, usage_error("", "--version takes nothing after it")},
        {{"--time-limit", "0", "check", module},
         usage_error("", "--time-limit takes a whole number of seconds from 1 to 3600, not \"0\"")},
        {{"check", module, "--time-limit"}, usage_error("", "--time-limit takes a whole number of seconds from 1 to 3600")},
        {{"check"}, usage_error("check", "no module file given")},
        {{"check", "--frob", module}, usage_error("check", "unknown option \"--frob\"")},
        {{"draw", module}, usage_error("draw", "no output file given (-o OUT.png)")},
        {{"draw", module, "--scale", "0", "-o", "x.png"},
         usage_error("draw", "--scale takes a whole number from 1 to 16, not \"0\"")},
        {{"draw", module, "-o"}, usage_error("draw", "-o takes a picture file")},
        {{"draw", module, "-o", "x.png", "--panel"}, usage_error("draw", "--panel takes a panel file")},
        {{"draw", module, "-o", "x.png", "--frob"}, usage_error("draw", "unknown option \"--frob\"")},
        {{"click", module, "1"}, usage_error("click", bad_arguments)},
        {{"click", "X"}, usage_error("click", bad_arguments)},
        {{"click", module, "1", "2", "3"}, usage_error("click", "too many arguments: \"3\"")},
        {{"click", module, "x", "1"}, usage_error("click", "X \"x\" is not a whole number of pixels")},
        {{"click", module, "1", "y"}, usage_error("click", "Y \"y\" is not a whole number of pixels")},
        {{"click", module, "1", "2", "--frob"}, usage_error("click", "unknown option \"--frob\"")},
        {{"click", module, "-1", "-2", "-x"}, usage_error("click", "unknown option \"-x\"")},
        {{"run", module}, usage_error("run", "give a module file and a script")},
        {{"run", module, "a.gbs", "--simulation"}, usage_error("run", "--simulation takes a table file")},
        {{"run", module, "a.gbs", "b.gbs"}, usage_error("run", "too many arguments: \"b.gbs\"")},
        {{"run", module, "a.gbs", "--frob"}, usage_error("run", "unknown option \"--frob\"")},
        {{"rules", "x"}, usage_error("rules", "too many arguments: \"x\"")},
        {{"rules", "--frob"}, usage_error("rules", "unknown option \"--frob\"")},
        {{"view", module, "--frob"}, usage_error("view", "unknown option \"--frob\"")},
        {{"view", module, "--stats", "0"},
         usage_error("view", "--stats takes a number of seconds from 1 to 3600, not \"0\"")},
        {{"fuzz", module, "--frob"}, usage_error("fuzz", "unknown option \"--frob\"")},
        {{"fuzz", module, "--seconds"}, usage_error("fuzz", "--seconds takes a whole number of seconds from 1 to 86400")},
        {{"fuzz", module, module}, usage_error("fuzz", "too many arguments: \"" + module + "\"")},
        {{"diff", module, module, "--frob"}, usage_error("diff", "unknown option \"--frob\"")},
        {{"diff", module, module, "-o"}, usage_error("diff", "-o takes a picture file")},
        {{"new", "--frob"}, usage_error("new", "unknown option \"--frob\"")},
        {{"new", "a", "--name"}, usage_error("new", "--name takes the module's name")},
        {{"new", "a", "b"}, usage_error("new", "too many arguments: \"b\"")},
        {{"view", module, "--scale", "0"},
         usage_error("view", "--scale takes a whole number from 1 to 16, not \"0\"")},
    };
    for (const ErrorCase &c : errors) {
        std::string line;
        for (const std::string &arg : c.args)
            line += " " + arg;
        const ToolResult r = run_tool(tool, c.args);
        // The error text is compared whole, so an extra line or a changed word fails the row.
        check(r.exit_code == 2 && r.err == c.err && r.out.empty(),
              "gaugebench%s: exit code %lu, stdout \"%.80s\", stderr \"%s\"", line.c_str(),
              r.exit_code, r.out.c_str(), r.err.c_str());
    }

    // --version: the version and the commit the program was built from.
    const ToolResult version = run_tool(tool, {"--version"});
    // 18 is the length of "built from commit ", so the 12 characters after it are taken. If the
    // phrase is missing or the text ends early, commit comes out shorter than 12; the size has to
    // be tested as well, since an empty string passes the test for hexadecimal digits.
    const size_t commit_at = version.out.find("built from commit ");
    const std::string commit =
        commit_at == std::string::npos ? "" : version.out.substr(commit_at + 18, 12);
    check(version.exit_code == 0 && version.out.rfind("gaugebench 1.0 ", 0) == 0 &&
              commit.size() == 12 && commit.find_first_not_of("0123456789abcdef") == std::string::npos &&
              version.err.empty(),
          "gaugebench --version: exit code %lu, stdout \"%s\", stderr \"%s\"", version.exit_code,
          version.out.c_str(), version.err.c_str());

    // A file that cannot be read is no usage error: its own message alone,
    // with the rule it broke, whichever command reads it.
    const UsageCase cases[] = {
        {{"check", "no/such/file.gau"}, 2, false, "no/such/file.gau: cannot read the file: there is no such file [file-unreadable]\n"},
        {{"run", module, "no/such/script.gbs"}, 2, false,
         "no/such/script.gbs: cannot read the file: there is no such file [file-unreadable]\n"},
        {{"diff", module, "no/such/file.gau"}, 2, false,
         "no/such/file.gau: cannot read the file: there is no such file [file-unreadable]\n"},
        {{"fuzz", "no/such/file.gau"}, 2, false,
         "no/such/file.gau: cannot read the file: there is no such file [file-unreadable]\n"},
    };
    for (const UsageCase &c : cases) {
        std::string line;
        for (const std::string &arg : c.args)
            line += " " + arg;
        // In the run and diff rows the module is the real one given to the test, so the missing
        // file is the one the message has to name.
        const ToolResult r = run_tool(tool, c.args);
        const std::string &said = c.on_stdout ? r.out : r.err;
        const std::string &other = c.on_stdout ? r.err : r.out;
        check(r.exit_code == c.exit_code && holds(said, c.text) && other.empty(),
              "gaugebench%s: exit code %lu, stdout \"%.80s\", stderr \"%.80s\"", line.c_str(),
              r.exit_code, r.out.c_str(), r.err.c_str());
    }
    return check_summary("usage_test");
}
