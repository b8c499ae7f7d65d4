// A module that prints on its standard streams (WriteFile, the C run-time's
// printf), floods them, or closes or replaces its standard handles, in every
// command: the tool's output (its text, its JSON, its exit code, its error
// lines) is as it is for a quiet module, and what the module printed is
// shown behind its name on standard error, up to a bound, or in --json as
// members of their own. A module that prints and then ends its process has
// its output shown with the verdict; the fuzz child's steps and findings
// are not its output; one that closes every handle it can,
// the child's report file too, has a verdict that says so.
// Usage: module_output_test <gaugebench.exe> <faulty modules dir> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "tool_run.h"

namespace {

struct Case {
    const char *name;
    std::vector<std::string> args;
    const char *print; // GAUGEBENCH_TEST_PRINT
    unsigned long exit_code;
    std::vector<std::string> out_has, err_has;
    bool json;         // standard output is one JSON document
    const char *absent; // a text that is in neither stream ("" for none)
};

std::string json_holding(const std::string &text) {
    std::string escaped;
    for (char c : text)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return escaped;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: module_output_test <gaugebench.exe> <faulty modules dir> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2], scratch = argv[3];
    CreateDirectoryA(scratch.c_str(), nullptr);
    const std::string module = dir + "/fault.prints_output.gau";
    const std::string ending = dir + "/fault.ends_process.gau";
    const std::string nowhere = scratch + "/nowhere/x.png";
    const std::string picture = scratch + "/printed.png";
    const std::string script = scratch + "/failing.gbs";
    FILE *f = fopen(script.c_str(), "wb");
    fputs("expect lamp 0x10 on\n", f);
    fclose(f);

    const std::string printed = module + " printed: ";
    const std::string out_line = printed + "{\"module line\": \"on standard output\"";
    const std::string err_line = printed + "module line on standard error";
    const std::string json_out = "\"printed\": \"" + json_holding("{\"module line\": \"on standard output\"\\u000a");
    const std::string failed_expect = script + ":1: expected lamp 0x10 on, saw off";
    const std::string cannot_write = nowhere + ": cannot write the file";
    const Case cases[] = {
        {"check, WriteFile", {"check", module}, "write", 0, {module + ": ok\n"}, {out_line, err_line}, false, ""},
        {"check --json, WriteFile", {"check", "--json", module}, "write", 0,
         {json_out, "\"printed_bytes\": 67"}, {}, true, "printed: "},
        {"check, printf", {"check", module}, "printf", 0, {module + ": ok\n"},
         {printed + "module line 42 through printf\n"}, false, ""},
        {"check, a megabyte", {"check", module}, "flood", 0, {module + ": ok\n"},
         {module + " printed 983040 bytes more, not shown\n"}, false, ""},
        {"check, handles closed", {"check", module}, "close", 0, {module + ": ok\n"}, {}, false, "printed"},
        {"check, every handle closed", {"check", module}, "close-every", 1,
         {module + ": the check ended without a report: the child that checked it finished"}, {}, false, ""},
        {"click --json, WriteFile", {"click", module, "1", "1", "--json"}, "write", 0,
         {"\"event_id\": 257", json_out}, {}, true, "printed: "},
        {"click, printf", {"click", module, "1", "1"}, "printf", 0, {module + ": click at 1, 1"},
         {printed + "module line 42 through printf\n"}, false, ""},
        {"run --json, WriteFile", {"run", module, script, "--json"}, "write", 1,
         {"\"verdict\": \"failed\"", json_out}, {}, true, "printed: "},
        {"run --json, printf", {"run", module, script, "--json"}, "printf", 1,
         {"\"printed\": \"module line 42 through printf\\u000a\""}, {}, true, "printed: "},
        {"run --json, handles closed", {"run", module, script, "--json"}, "close", 1,
         {"\"failed\": 1"}, {}, true, "printed"},
        {"a failing expect, WriteFile", {"run", module, script}, "write", 1,
         {failed_expect, "0 passed, 1 failed\n"}, {out_line}, false, ""},
        {"a failing expect, handles closed", {"run", module, script}, "close", 1,
         {failed_expect, "0 passed, 1 failed\n"}, {}, false, ""},
        {"a failing expect, handles replaced", {"run", module, script}, "replace", 1,
         {failed_expect, "0 passed, 1 failed\n"}, {}, false, ""},
        {"draw to a missing folder, WriteFile", {"draw", module, "-o", nowhere}, "write", 2, {},
         {cannot_write, out_line}, false, ""},
        {"draw to a missing folder, handles closed", {"draw", module, "-o", nowhere}, "close", 2, {},
         {cannot_write}, false, ""},
        {"draw to a missing folder, handles replaced", {"draw", module, "-o", nowhere}, "replace", 2, {},
         {cannot_write}, false, ""},
        {"draw, printf", {"draw", module, "-o", picture}, "printf", 0, {picture + ": "},
         {printed + "module line 42 through printf\n"}, false, ""},
        {"fuzz, a line without its end at each unload", {"fuzz", module, "--steps", "40", "--seed", "1"},
         "partial", 0, {": seed 1: 40 steps, "}, {printed + "a partial line"}, false, "played"},
        {"diff, handles replaced", {"diff", module, module}, "replace", 0, {": alike\n"}, {}, false, ""},
    };
    std::vector<std::vector<std::string>> runs, environments;
    for (const Case &c : cases) {
        runs.push_back(c.args);
        environments.push_back({std::string("GAUGEBENCH_TEST_PRINT=") + c.print});
    }
    // A lamp that prints "PATH: ok" on both streams, then ends the process.
    runs.push_back({"check", ending});
    environments.push_back({"GAUGEBENCH_TEST_LINE=" + ending + ": ok", "GAUGEBENCH_TEST_EXIT=3"});
    const std::vector<ToolResult> results = run_tools_together(tool, runs, environments, 4);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const ToolResult &r = results[i];
        bool has = true;
        for (const std::string &part : c.out_has)
            has = has && holds(r.out, part);
        for (const std::string &part : c.err_has)
            has = has && holds(r.err, part);
        check(r.exit_code == c.exit_code && has, "%s: exit code %lu (expected %lu), out:\n%.2000s\nerr:\n%.2000s",
              c.name, r.exit_code, c.exit_code, r.out.c_str(), r.err.c_str());
        check(!holds(r.out, "module line") || c.json, "%s: the module's line is on standard output:\n%.2000s",
              c.name, r.out.c_str());
        if (c.json)
            check(is_one_json_document(r.out), "%s: standard output is not one JSON document:\n%.2000s", c.name,
                  r.out.c_str());
        if (*c.absent)
            check(!holds(r.err, c.absent), "%s: \"%s\" on standard error:\n%.2000s", c.name, c.absent,
                  r.err.c_str());
        // The bound: 64 KB of what it printed, then a count.
        check(r.err.size() < 80000, "%s: %u bytes on standard error", c.name, unsigned(r.err.size()));
    }
    const ToolResult &ended = results.back();
    const std::string line = ending + " printed: " + ending + ": ok\n";
    check(ended.exit_code == 1 && holds(ended.err, line) && holds(ended.out, " ended the process with exit code 3") &&
              !holds(ended.out, ending + ": ok"),
          "a module that prints and ends its process: exit code %lu, out:\n%s\nerr:\n%s", ended.exit_code,
          ended.out.c_str(), ended.err.c_str());
    return check_summary("module_output_test");
}
