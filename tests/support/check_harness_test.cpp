// The harness fails a program that made no check: this program runs a copy
// of itself that makes none and expects it to fail and say why.
// Usage: check_harness_test
#include <windows.h>

#include <string.h>

#include <string>

#include "check.h"
#include "tool_run.h"

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "--make-no-check") == 0)
        return check_summary("no_checks");
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    const ToolResult r = run_tool(self, {"--make-no-check"});
    check(r.exit_code == 1 && holds(r.err, "no_checks: no check was made"),
          "a program with no check: exit code %lu, stderr: %s", r.exit_code, r.err.c_str());
    return check_summary("check_harness_test");
}
