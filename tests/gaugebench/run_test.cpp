// "gaugebench run": each example script passes whole, with as many passed
// expects as it has expect lines; a script with failing expects names each
// line, what was expected and what was seen, and ends "N passed, M failed"
// with exit code 1; a bad line stops the run before anything is played, with
// exit code 2; an event the simulation table does not know changes nothing
// and is reported; a draw line writes the frame.
// Usage: run_test <gaugebench.exe> <examples dir> <test scripts dir> <AP_B path> <AP_A path>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>

#include "check.h"
#include "module_expectations.h"
#include "tool_run.h"

namespace {

int expect_lines(const std::string &script) {
    std::ifstream in(script);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.rfind("expect ", 0) == 0;
    return count;
}

struct ExampleCase {
    const char *script;
    int module;  // 0 heading panel, 1 mode panel
};

constexpr ExampleCase examples[] = {{"heading_panel.gbs", 0}, {"mode_panel.gbs", 1}};

struct FailureCase {
    int line;
    const char *text;
};

constexpr FailureCase failures[] = {
    {4, "expected text \"046\" on the readout of 0x6B, saw \"045\""},
    {6, "expected event 0x10157 (65879), saw 0x10106 (65798)"},
    {7, "expected lamp 0x6A off, saw on"},
    {8, "expected lamp 0x99 on, saw no lamp of that variable"},
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: run_test <gaugebench.exe> <examples> <scripts> <AP_B> <AP_A>\n");
        return 2;
    }
    const std::string tool = argv[1], examples_dir = argv[2], scripts = argv[3];
    const std::string modules[] = {argv[4], argv[5]};

    for (const ExampleCase &c : examples) {
        const std::string script = examples_dir + "/" + c.script;
        const ToolResult r = run_tool(tool, {"run", modules[c.module], script});
        const std::string summary = std::to_string(expect_lines(script)) + " passed, 0 failed\n";
        check(r.exit_code == 0 && r.out == summary && expect_lines(script) > 0,
              "%s: exit code %lu, expected \"%s\", saw \"%s\" %s", c.script, r.exit_code,
              summary.c_str(), r.out.c_str(), r.err.c_str());
    }

    const std::string failing = scripts + "/failing_expect.gbs";
    const ToolResult f = run_tool(tool, {"run", modules[0], failing});
    check(f.exit_code == 1, "failing_expect: exit code %lu", f.exit_code);
    for (const FailureCase &c : failures) {
        const std::string line = failing + ":" + std::to_string(c.line) + ": " + c.text + "\n";
        check(holds(f.out, line), "failing_expect: lacks \"%s\" in\n%s", line.c_str(), f.out.c_str());
    }
    check(f.out.size() > 22 && f.out.compare(f.out.size() - 19, 19, "1 passed, 4 failed\n") == 0,
          "failing_expect: the last line in\n%s", f.out.c_str());

    const struct {
        const char *script;
        const char *message;
    } bad[] = {{"bad_line.gbs", ":4: unknown command \"frobnicate\""},
               {"bad_argument.gbs", ":1: bad argument: click takes X Y"}};
    for (const auto &c : bad) {
        const std::string script = scripts + "/" + c.script;
        const ToolResult r = run_tool(tool, {"run", modules[0], script});
        check(r.exit_code == 2 && r.out.empty() && r.err.rfind(script + c.message, 0) == 0,
              "%s: exit code %lu, stdout \"%s\", stderr \"%s\"", c.script, r.exit_code, r.out.c_str(),
              r.err.c_str());
    }

    const std::string unknown = scripts + "/unknown_event.gbs";
    const ToolResult u = run_tool(tool, {"run", modules[0], unknown, "--simulation",
                                         scripts + "/hdg_only.sim"});
    check(u.exit_code == 0 &&
              holds(u.out, unknown + ":3: event 0x10158 (65880) is not in the simulation table") &&
              holds(u.out, "3 passed, 0 failed\n"),
          "unknown_event: exit code %lu, %s %s", u.exit_code, u.out.c_str(), u.err.c_str());
    // A draw line writes the frame as a PNG, enlarged.
    // In the working directory, which CTest sets to the build tree.
    const std::string picture = "draw_step.png", drawing = "draw_step.gbs";
    DeleteFileA(picture.c_str());
    if (FILE *out = fopen(drawing.c_str(), "w")) {
        fprintf(out, "set 0x6A 1\ndraw %s --scale 2\n", picture.c_str());
        fclose(out);
    }
    const ToolResult d = run_tool(tool, {"run", modules[0], drawing});
    std::ifstream png(picture, std::ios::binary);
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char *>(head), sizeof head);
    const unsigned width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    check(d.exit_code == 0 && memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 &&
              width == 2 * heading_module.width,
          "draw step: exit code %lu, PNG width %u, %s", d.exit_code, width, d.err.c_str());
    return check_summary("run_test");
}
