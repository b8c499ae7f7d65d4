// "gaugebench check" over broken and faulty test modules in one call, a
// finished module last: each broken one gives exactly one line that names the
// file, the record and the fault; the finished one is still checked; exit 1.
// The same faults are caught with --in-process, and under "run" with a
// time limit of its own; a module with an import the system lacks is
// reported too.
// Usage: faults_test <gaugebench.exe> <faulty modules dir> <broken modules dir> <module path>
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

struct FaultCase {
    const char *file;
    const char *record;   // what the line names, right after "PATH: "
    const char *fault;    // and what it says happened
};

constexpr FaultCase faults[] = {
    {"fault.lamp_faults.gau", "element 1 (child 1 of the root): its callback at 0x",
     " faulted: access violation reading 0x00000000, given 0 ["},
    {"fault.readout_loops.gau", "element 2 (child 2 of the root): its callback at 0x",
     " did not return within 5 s"},
    {"fault.callback_in_data.gau", "element 1 (child 1 of the root): its callback at 0x",
     " lies outside the module's code, given 0 ["},
    {"fault.install_in_data.gau", "GaugeHeader.install at 0x", " lies outside the module's code ["},
    {"fault.stack_wrecked.gau", "element 1 (child 1 of the root): its callback at 0x", " ended the process"},
    {"bench.unread_children_outside.gau", "element 1 (child 1 of the root): children points outside the module", ""},
    {"bench.missing_background.gau",
     "bitmap resource 100 of element 0 (the root) is missing from the module", ""},
};

std::string path_of(const FaultCase &c, const std::string &faulty, const std::string &broken) {
    return (std::string(c.file).rfind("fault.", 0) == 0 ? faulty : broken) + "/" + c.file;
}

// The one line that names a file, or why there is not exactly one.
bool one_line_for(const std::string &out, const std::string &path, std::string &line) {
    int found = 0;
    for (const std::string &l : lines_of(out))
        if (l.rfind(path + ": ", 0) == 0) {
            line = l;
            ++found;
        }
    return found == 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: faults_test <gaugebench.exe> <faulty dir> <broken dir> <module>\n");
        return 2;
    }
    const std::string tool = argv[1], faulty = argv[2], broken = argv[3], good = argv[4];

    std::vector<std::string> args = {"check"};
    for (const FaultCase &c : faults)
        args.push_back(path_of(c, faulty, broken));
    args.push_back(good);
    const ToolResult all = run_tool(tool, args);
    check(all.exit_code == 1, "check over all: exit code %lu", all.exit_code);
    for (const FaultCase &c : faults) {
        const std::string path = path_of(c, faulty, broken);
        std::string line;
        if (!check(one_line_for(all.out, path, line), "%s: not exactly one line in:\n%s", c.file,
                   all.out.c_str()))
            continue;
        const std::string said = line.substr(path.size() + 2);
        check(said.rfind(c.record, 0) == 0 && holds(said, c.fault), "%s: \"%s\"", c.file, said.c_str());
    }
    check(holds(all.out, good + ": ok\n"), "the finished module after the broken ones is checked:\n%s%s",
          all.out.c_str(), all.err.c_str());
    check(all.err.empty(), "nothing on standard error: %s", all.err.c_str());

    // In the tool's own process the guard reports as well, on standard error.
    const FaultCase &lamp = faults[0];
    const ToolResult here = run_tool(tool, {"check", "--in-process", path_of(lamp, faulty, broken)});
    check(here.exit_code == 1 && holds(here.err, lamp.record) && holds(here.err, lamp.fault),
          "--in-process: exit code %lu, stderr: %s", here.exit_code, here.err.c_str());

    // A script's expect calls the looping formatter: the run is reported and
    // ends at the time limit it was given (the check above kept the default).
    const FaultCase &loop = faults[1];
    const std::string script = faulty + "/../loop.gbs";
    if (FILE *f = fopen(script.c_str(), "w")) {
        fputs("expect text 0x11 \"000\"\n", f);
        fclose(f);
    }
    const ToolResult run =
        run_tool(tool, {"run", "--time-limit", "1", path_of(loop, faulty, broken), script});
    check(run.exit_code == 1 && holds(run.err, loop.record) &&
              holds(run.err, " did not return within 1 s"),
          "run --time-limit 1: exit code %lu, stderr: %s", run.exit_code, run.err.c_str());

    // A module that imports a function the system lacks: Windows refuses to
    // load it (error 127), and so does the bench, naming the import, where
    // wine would load it and bind the import to a stub.
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name = bytes.find(std::string("wsprintfA") + '\0');
    if (check(name != std::string::npos, "%s: no import named wsprintfA", good.c_str())) {
        bytes[name + 8] = 'Z';
        const std::string missing = faulty + "/../missing_import.gau";
        std::ofstream(missing, std::ios::binary) << bytes;
        const ToolResult r = run_tool(tool, {"check", missing});
        std::string line;
        check(r.exit_code == 1 && one_line_for(r.out, missing, line) &&
                  line == missing + ": imports wsprintfZ from USER32.dll, which does not export it: "
                                    "Windows refuses to load the module (error 127) [import-missing]",
              "missing import: exit code %lu, report: %s", r.exit_code, r.out.c_str());
    }
    return check_summary("faults_test");
}
