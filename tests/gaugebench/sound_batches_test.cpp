// Sound modules are never failed, however the calls into them fall against
// the clock: 30 copies of a finished module in one check, several such checks
// at once and one after another, every copy "ok". A call that starts while
// the tool or the child's watchdog reads the clock once made a sound module's
// first or last call look 49 days old ("did not return within 5 s").
// Usage: sound_batches_test <gaugebench.exe> <module.gau> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

constexpr int copies = 30;
constexpr size_t checks_at_once = 4;
constexpr int rounds = 3;

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: sound_batches_test <gaugebench.exe> <module.gau> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], module = argv[2], scratch = argv[3];
    CreateDirectoryA(scratch.c_str(), nullptr);
    std::vector<std::string> args = {"check"};
    for (int i = 0; i < copies; ++i) {
        const std::string copy = scratch + "/copy" + std::to_string(i) + ".gau";
        check(CopyFileA(module.c_str(), copy.c_str(), FALSE), "cannot copy %s to %s", module.c_str(),
              copy.c_str());
        args.push_back(copy);
    }
    const std::vector<std::vector<std::string>> runs(checks_at_once * rounds, args);
    const std::vector<ToolResult> results = run_tools_together(tool, runs, checks_at_once);
    int false_verdicts = 0;
    for (size_t r = 0; r < results.size(); ++r) {
        int ok = 0;
        for (const std::string &line : lines_of(results[r].out)) {
            // Warnings are no verdict: a finished module may have some.
            if (line.rfind(scratch + "/copy", 0) != 0 || holds(line, ": warning: "))
                continue;
            if (line.size() > 4 && line.compare(line.size() - 4, 4, ": ok") == 0)
                ++ok;
            else if (++false_verdicts <= 10)
                check(false, "check %u: a sound copy failed: %s", unsigned(r), line.c_str());
        }
        check(results[r].exit_code == 0 && ok == copies,
              "check %u: exit code %lu, %d of %d copies ok; standard error:\n%s", unsigned(r),
              results[r].exit_code, ok, copies, results[r].err.c_str());
    }
    check(false_verdicts == 0, "%d false verdicts among %u checks of %d sound copies",
          false_verdicts, unsigned(results.size()), copies);
    return check_summary("sound_batches_test");
}
