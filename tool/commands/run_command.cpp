// "gaugebench run MODULE.gau SCRIPT": a scripted session against the module
// and the stand-in simulation, reported for a person, as JSON or as JUnit.
#include <stdio.h>

#include "command_options.h"
#include "commands.h"
#include "device_names.h"
#include "gauge_choice.h"
#include "module_resources.h"
#include "module_session.h"
#include "run_gauges.h"
#include "script_report.h"
#include "script_runner.h"
#include "module_output.h"
#include "printed_text.h"
#include "tool_output.h"
#include "module_file_check.h"
#include "usage_error.h"
#include "user_files.h"

namespace gaugebench {

const char run_usage[] =
    "usage: gaugebench run MODULE.gau SCRIPT [--simulation FILE] [--json] [--junit FILE.xml]\n"
    "       gaugebench run --panel PANEL.CFG [--gauges DIR ...] SCRIPT [--simulation NAME=FILE ...]\n"
    "                      [--json] [--junit FILE.xml]\n"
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
    "  gauge NAME                 the gauge the following lines address: with --panel,\n"
    "                             named as its panel line names it; in a module of\n"
    "                             several gauges, its name (any case) or place from 1\n"
    "  simulation FILE            the simulation table to play with (with --panel\n"
    "                             NAME=FILE, a line for each gauge); --simulation\n"
    "                             on the command line wins\n"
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
    "With --panel the gauges of the panel file's first window that names one are\n"
    "opened (module files beside the panel file, then in each --gauges DIR), the\n"
    "first one addressed until a gauge line names another; they share the\n"
    "simulation's values, as the gauges of one panel do, and clicks are in the\n"
    "gauge's own pixels. --json and --junit then name the panel file.\n"
    "\n"
    "A module's simulation table is NAME.sim beside the module, else\n"
    "simulations/NAME.sim in the program's folder, NAME the module file's name\n"
    "without .gau, unless --simulation names another\n"
    "(on a panel, NAME=FILE for the gauge NAME); with no table, clicks change\n"
    "nothing.\n";

namespace {

struct RunRequest {
    std::string module, panel, script, junit;
    std::vector<std::string> gauges_dirs, tables;
    bool json = false;
};

// False after printing why (exit code 2).
bool read_request(const Arguments &args, RunRequest &request) {
    const CommandSyntax syntax{{{"--simulation", "a table file", add_value(request.tables)},
                                {"--junit", "a file", keep_value(request.junit)},
                                {"--panel", "a panel file", keep_value(request.panel)},
                                {"--gauges", "a folder", add_value(request.gauges_dirs)},
                                {"--json", "", set_flag(request.json)}}};
    std::vector<std::string> plain;
    std::string wrong;
    const bool read = read_command_line(syntax, args, plain, wrong);
    const size_t files = request.panel.empty() ? 2 : 1;
    if (read && plain_count_fits(plain, files, files,
                                 request.panel.empty() ? "give a module file and a script" : "give a script", wrong)) {
        if (!request.gauges_dirs.empty() && request.panel.empty())
            wrong = "--gauges goes with --panel";
        else if (!request.panel.empty() && !chosen_gauge().empty())
            wrong = panel_gauge_choice_text();
        else if (request.panel.empty() && request.tables.size() > 1)
            wrong = "one --simulation for one module";
    }
    if (!wrong.empty()) {
        usage_error("run", wrong);
        return false;
    }
    request.module = request.panel.empty() ? plain[0] : "";
    request.script = plain.back();
    return true;
}

} // namespace

int run_command(const Arguments &args) {
    RunRequest request;
    if (!read_request(args, request))
        return exit_usage;
    const std::string &script = request.script;
    const std::string &module = request.panel.empty() ? request.module : request.panel;
    std::string why;
    if (!request.junit.empty() && !output_file_name_fits(request.junit, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    // The files in the order the line names them: the module first.
    if (request.panel.empty() && !check_module_path(module, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    std::vector<SessionStep> steps;
    std::vector<std::string> bad_lines;
    if (!read_script(script, steps, bad_lines)) {
        for (const std::string &line : bad_lines)
            write_err(line + "\n");
        return exit_usage;
    }
    // The script's tables, where the command line names none; on a panel the
    // command line's NAME=FILE first, so that it wins for its gauge.
    std::vector<std::string> table_errors;
    const std::vector<std::string> own_tables = script_tables(script, steps, !request.panel.empty(), table_errors);
    for (const std::string &line : table_errors)
        write_err(line + "\n");
    if (!table_errors.empty())
        return exit_usage;
    if (!request.panel.empty() || request.tables.empty())
        request.tables.insert(request.tables.end(), own_tables.begin(), own_tables.end());
    RunGauges run;
    int exit_code = exit_ok;
    if (request.panel.empty() ? !open_run_module(request.module, request.tables.empty() ? "" : request.tables[0],
                                                 run, exit_code)
                              : !open_run_panel(request.panel, request.gauges_dirs, request.tables, run,
                                                exit_code))
        return exit_code;
    std::vector<std::string> gauge_errors;
    if (request.panel.empty())
        gauge_errors = add_named_gauges(script, steps, run);
    if (gauge_errors.empty())
        gauge_errors = gauge_line_errors(script, steps, run.gauges);
    if (!gauge_errors.empty()) {
        for (const std::string &line : gauge_errors)
            write_err(line + "\n");
        return exit_usage;
    }
    start_run_gauges(run);
    ScriptOutcome outcome = play_script(run.gauges, script, steps, request.json);
    stop_run_gauges(run);
    for (const auto &host : run.hosts)
        module_resources(*host).count_rest_now();
    for (const auto &host : run.hosts)
        for (const bench::Finding &f : module_resources(*host).growth())
            outcome.findings.push_back({host->path(), f});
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
        write_out(with_printed_members(script_json(script, module, outcome), take_module_output()));
    } else {
        for (const auto &[module_path, f] : outcome.findings)
            print_out("%s: %s: %s: %s\n", module_path.c_str(), bench::level_word(f.rule->level), f.rule->id,
                      f.what.c_str());
        print_out("%d passed, %d failed\n", outcome.passed, outcome.failed);
    }
    return outcome.failed ? exit_check_failed : exit_ok;
}

} // namespace gaugebench
