// "gaugebench run MODULE.gau SCRIPT": a scripted session against the module
// and the stand-in simulation.
#include <stdio.h>

#include "commands.h"
#include "module_session.h"
#include "script_runner.h"
#include "tool_output.h"
#include "usage_error.h"
#include "module_file_check.h"
#include "user_files.h"

namespace gaugebench {

const char run_usage[] =
    "usage: gaugebench run MODULE.gau SCRIPT [--simulation FILE]\n"
    "\n"
    "Plays a scripted session. One command a line; # starts a comment:\n"
    "  set VAR VALUE              write VALUE into every source of VAR\n"
    "  click X Y                  click gauge pixel X, Y; its event goes to the simulation\n"
    "  expect event ID|none       the last click's event\n"
    "  expect text VAR \"TEXT\"     the text of the readout whose first source is VAR\n"
    "  expect lamp VAR on|off     whether the lamp of VAR shows its picture\n"
    "  draw FILE.png [--scale N]  draw the frame as it stands\n"
    "VAR and ID in hex (0x6B) or decimal; VALUE any number, nan or inf.\n"
    "\n"
    "A failed expect prints SCRIPT:LINE: expected ..., saw ...; the run goes on\n"
    "and ends with \"N passed, M failed\" (exit code 1 if any failed). An unknown\n"
    "command or a bad argument stops the run at its line with exit code 2.\n"
    "\n"
    "The simulation table is simulations/NAME.sim in the program's folder, NAME the\n"
    "module file's name without .gau, unless --simulation names another; with\n"
    "no table, clicks change nothing.\n";

int run_command(const Arguments &args) {
    std::vector<std::string> plain;
    std::string table;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--simulation") {
            if (i + 1 >= args.size())
                return usage_error("run", "--simulation needs a file");
            table = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return usage_error("run", "unknown option \"" + args[i] + "\"");
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 2)
        return usage_error("run", plain.size() < 2 ? "give a module file and a script"
                                                   : "too many arguments: \"" + plain[2] + "\"");
    const std::string &module = plain[0], &script = plain[1];
    std::string why;
    // The files in the order the line names them: the module first.
    if (!check_module_path(module, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    std::vector<ScriptStep> steps;
    Simulation simulation;
    if (!read_script(script, steps, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    // Without a table of its own a module meets an empty simulation: its
    // clicks are reported as events that change nothing. The table in the
    // program's folder is named as the user's system writes its path.
    const std::string table_path = table.empty() ? default_simulation_path(module) : table;
    const std::string table_name = table.empty() ? default_simulation_name(module) : table;
    if (table.empty() && !file_exists(table_path)) {
        print_err("note: no simulation table %s; clicks change nothing\n",
                  table_name.c_str());
        simulation.load_empty(table_name);
    } else if (!simulation.load(table_path, why, table_name)) {
        write_err(why + "\n");
        return exit_usage;
    }
    bench::GaugeHost host;
    if (!open_module(host, module, why)) {
        print_err("%s: %s\n", module.c_str(), why.c_str());
        return exit_check_failed;
    }
    start_gauge_or_end_run(host);
    const ScriptOutcome outcome = play_script(host, simulation, script, steps);
    stop_gauge_or_end_run(host);
    if (!outcome.stopped.empty()) {
        write_err(outcome.stopped + "\n");
        return exit_usage;
    }
    print_out("%d passed, %d failed\n", outcome.passed, outcome.failed);
    return outcome.failed ? exit_check_failed : exit_ok;
}

} // namespace gaugebench
