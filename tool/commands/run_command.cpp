// "gaugebench run MODULE.gau SCRIPT": a scripted session against the module
// and the stand-in simulation, reported for a person, as JSON or as JUnit.
#include <stdio.h>

#include "commands.h"
#include "module_session.h"
#include "script_report.h"
#include "script_runner.h"
#include "tool_output.h"
#include "user_files.h"

namespace gaugebench {

const char run_usage[] =
    "usage: gaugebench run MODULE.gau SCRIPT [--simulation FILE] [--json] [--junit FILE.xml]\n"
    "\n"
    "Plays a scripted session. One command a line; # starts a comment:\n"
    "  set VAR VALUE              write VALUE into every source of VAR\n"
    "  click X Y                  click gauge pixel X, Y; its event goes to the simulation\n"
    "  hold X Y FRAMES            press X, Y for FRAMES frames (18 a second); an area\n"
    "                             that repeats sends its event again after 400 ms,\n"
    "                             then every 100 ms\n"
    "  expect event ID|none       the last click's or hold's event\n"
    "  expect help ID|none        the help id of the area it met\n"
    "  expect cursor N            the cursor of the area it met, -1 for none\n"
    "  expect text VAR \"TEXT\"     the text of the readout whose first source is VAR\n"
    "  expect lamp VAR on|off     whether the lamp of VAR shows its picture\n"
    "  expect picture FILE.png    the frame as it stands, at the gauge's own size,\n"
    "                             against a saved picture, pixel for pixel; on a\n"
    "                             mismatch FILE-actual.png and FILE-diff.png (the\n"
    "                             differing pixels in red) are written beside it\n"
    "  draw FILE.png [--scale N]  draw the frame as it stands\n"
    "VAR and ID in hex (0x6B) or decimal; VALUE any number, nan or inf. A relative\n"
    "FILE is relative to the script's folder.\n"
    "\n"
    "A failed expect prints SCRIPT:LINE: expected ..., saw ...; the run goes on\n"
    "and ends with \"N passed, M failed\" (exit code 1 if any failed). The script\n"
    "is read whole first: each unknown command or bad argument is named with its\n"
    "line, and nothing runs (exit code 2).\n"
    "\n"
    "--json prints one JSON document instead: {\"script\", \"module\", \"lines\":\n"
    "[{\"line\", \"command\", \"verdict\", \"expected\", \"seen\"}], \"passed\", \"failed\"},\n"
    "a line for each expect. --junit FILE.xml also writes a JUnit report: a test\n"
    "suite for the script, a test case for each expect.\n"
    "\n"
    "The simulation table is simulations/NAME.sim next to the program, NAME the\n"
    "module file's name without .gau, unless --simulation names another; with\n"
    "no table, clicks change nothing.\n";

namespace {

struct RunRequest {
    std::string module, script, table, junit;
    bool json = false;
};

// False after printing why (exit code 2).
bool read_request(const Arguments &args, RunRequest &request) {
    std::vector<std::string> plain;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--simulation" && i + 1 < args.size()) {
            request.table = args[++i];
        } else if (args[i] == "--junit" && i + 1 < args.size()) {
            request.junit = args[++i];
        } else if (args[i] == "--json") {
            request.json = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            print_err("gaugebench run: unknown option \"%s\"\n\n%s", args[i].c_str(), run_usage);
            return false;
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 2) {
        write_err(run_usage);
        return false;
    }
    request.module = plain[0];
    request.script = plain[1];
    return true;
}

} // namespace

int run_command(const Arguments &args) {
    RunRequest request;
    if (!read_request(args, request))
        return exit_usage;
    const std::string &module = request.module, &script = request.script, &table = request.table;
    std::string why;
    std::vector<ScriptStep> steps;
    std::vector<std::string> bad_lines;
    Simulation simulation;
    if (!read_script(script, steps, bad_lines)) {
        for (const std::string &line : bad_lines)
            write_err(line + "\n");
        return exit_usage;
    }
    // Without a table of its own a module meets an empty simulation: its
    // clicks are reported as events that change nothing. The table next to
    // the program is named as such, not by the path the system gives it.
    const std::string table_path = table.empty() ? default_simulation_path(module) : table;
    const std::string table_name = table.empty() ? default_simulation_name(module) : table;
    if (table.empty() && !file_exists(table_path)) {
        print_err("gaugebench run: no simulation table %s; clicks change nothing\n",
                  table_name.c_str());
        simulation.load_empty(table_name);
    } else if (!simulation.load(table_path, why, table_name)) {
        write_err(why + "\n");
        return exit_usage;
    }
    if (!check_module_file(module, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    bench::GaugeHost host;
    if (!open_module(host, module, why)) {
        print_err("%s: %s\n", module.c_str(), why.c_str());
        return exit_check_failed;
    }
    start_gauge(host);
    const ScriptOutcome outcome = play_script(host, simulation, script, steps, request.json);
    stop_gauge(host);
    if (!outcome.stopped.empty()) {
        write_err(outcome.stopped + "\n");
        return exit_usage;
    }
    if (!request.junit.empty()) {
        const std::string report = script_junit(script, module, outcome);
        if (!write_file(request.junit, report.data(), report.size(), why)) {
            write_err(why + "\n");
            return exit_usage;
        }
    }
    if (request.json) {
        // Standard output holds the one document; the notes go to standard error.
        for (const std::string &note : outcome.notes)
            write_err(note + "\n");
        write_out(script_json(script, module, outcome));
    } else {
        print_out("%d passed, %d failed\n", outcome.passed, outcome.failed);
    }
    return outcome.failed ? exit_check_failed : exit_ok;
}

} // namespace gaugebench
