// A gauge's second life in the same load: check installs, runs and kills
// each gauge twice, and a module whose second life is not its first is
// failed with a line that names the life (a fault, no areas named again,
// other answers, GDI objects left); one that lives both alike, and our own
// modules, pass.
// Usage: second_life_test <gaugebench.exe> <faulty modules dir> <sound module>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

struct Case {
    const char *life;      // GAUGEBENCH_TEST_SECOND_LIFE
    unsigned long exit_code;
    const char *said;      // what the module's line says after "PATH: "; "ok" for a sound one
};

constexpr Case cases[] = {
    {"faults", 1, "second life: GaugeHeader.install at 0x"},
    {"faults", 1, " faulted: access violation reading 0x00000000 [call-faulted]"},
    {"no-areas", 1,
     "second life: GaugeHeader.install did not name the gauge's mouse-area list again (no "
     "install_mouse_areas call): no click reaches the gauge [second-life-differs]"},
    {"answers", 1,
     "second life: element 1 (child 1 of the root): index 1 for 0, 2 for 1; its first life gave "
     "index 0 for 0, 1 for 1 [second-life-differs]"},
    {"pen", 1,
     "second life: the gauge holds 1 GDI object more after its kill than before its install: each "
     "reopening of the panel leaves as many [second-life-differs]"},
    {"alike", 0, "ok"},
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: second_life_test <gaugebench.exe> <faulty modules dir> <sound module>\n");
        return 2;
    }
    const std::string tool = argv[1], module = std::string(argv[2]) + "/fault.second_life.gau", sound = argv[3];
    std::vector<std::vector<std::string>> args, environments;
    for (const Case &c : cases) {
        args.push_back({"check", module, sound});
        environments.push_back({std::string("GAUGEBENCH_TEST_SECOND_LIFE=") + c.life});
    }
    args.push_back({"check", "--json", module});
    environments.push_back({"GAUGEBENCH_TEST_SECOND_LIFE=answers"});
    const std::vector<ToolResult> results = run_tools_together(tool, args, environments, 4);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case &c = cases[k];
        const ToolResult &r = results[k];
        std::string line;
        for (const std::string &l : lines_of(r.out))
            if (l.rfind(module + ": ", 0) == 0)
                line = l.substr(module.size() + 2);
        const bool said = std::string(c.said) == "ok" ? line == "ok" : holds(line, c.said);
        check(r.exit_code == c.exit_code && said && holds(r.out, sound + ": ok\n"),
              "%s: exit %lu, expected %lu and \"%s\"; saw:\n%s%s", c.life, r.exit_code, c.exit_code, c.said,
              r.out.c_str(), r.err.c_str());
    }
    const ToolResult &json = results.back();
    check(json.exit_code == 1 && holds(json.out, "second life: element 1 (child 1 of the root)") &&
              holds(json.out, "second-life-differs"),
          "check --json of a second life that differs: exit %lu:\n%s%s", json.exit_code, json.out.c_str(),
          json.err.c_str());
    return check_summary("second_life_test");
}
