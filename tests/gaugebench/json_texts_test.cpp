// "gaugebench check" quotes what it did not write itself: texts of a module
// that hold quotes and backslashes (its gauge name, a font face, a readout's
// text) and paths with backslashes and quotes, and the control character
// 0x7F. The JSON document parses, and its strings decode back to the texts;
// 0x7F is escaped, never written raw; the text report quotes them the same.
// Usage: json_texts_test <gaugebench.exe> <faulty modules dir>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "tool_run.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: json_texts_test <gaugebench.exe> <faulty modules dir>\n");
        return 2;
    }
    const std::string tool = argv[1];
    std::string module = std::string(argv[2]) + "/fault.quoted_texts.gau";
    std::replace(module.begin(), module.end(), '/', '\\');
    // No file can have this name on Windows: the check cannot read it.
    const std::string missing = module.substr(0, module.rfind('\\')) + "\\no \"such\" \\module.gau";

    struct Text {
        const char *what;
        std::string text;
    };
    const Text texts[] = {
        {"the module's path", module},
        {"the missing file's path", missing},
        {"the gauge's name", "a \"quoted\" \\ gauge \\\""},
        {"the font face", "Mono \"A\\B\"\x7F"},
        {"the readout's text", "say \"hi\" \\ \\\""},
    };

    const ToolResult json = run_tool(tool, {"check", "--json", module, missing});
    std::vector<std::string> strings;
    check(json.exit_code == 2, "check --json exits %lu, expected 2 for the missing file", json.exit_code);
    if (check(json_strings(json.out, strings), "check --json is no JSON document:\n%s", json.out.c_str()))
        for (const Text &t : texts)
            check(std::find(strings.begin(), strings.end(), t.text) != strings.end(),
                  "check --json: no string decodes to %s (%s) in:\n%s", t.what, t.text.c_str(),
                  json.out.c_str());
    check(json.out.find('\x7F') == std::string::npos && holds(json.out, "\"Mono \\\"A\\\\B\\\"\\u007f\""),
          "check --json: 0x7F of the font face not escaped as \\u007F in:\n%s", json.out.c_str());

    // The text report writes each text as JSON writes a string.
    const ToolResult text = run_tool(tool, {"check", module});
    const char *quoted[] = {"gauge \"a \\\"quoted\\\" \\\\ gauge \\\\\\\"\"",
                            "font \"Mono \\\"A\\\\B\\\"\\u007f\"",
                            "text \"say \\\"hi\\\" \\\\ \\\\\\\"\" for 0"};
    check(text.exit_code == 0 && holds(text.out, module + ": ok\n"), "check exits %lu:\n%s",
          text.exit_code, text.out.c_str());
    for (const char *q : quoted)
        check(holds(text.out, q), "check: no %s in:\n%s", q, text.out.c_str());
    return check_summary("json_texts_test");
}
