// gaugebench: checks, draws, clicks, scripts, views, fuzzes and diffs a gauge
// module outside the host, and writes a starter project (the table below).
//
// main() reads the command and the global switches, prints usage, and starts
// the command: "check" has its modules checked in child copies of this
// program; every other command that runs module code runs whole in one child
// copy. The one driver of the children is isolation/child_driver.h; this
// table only says what runs in a child and for how long. --in-process keeps
// the module here, for debugging.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "child_driver.h"
#include "child_protocol.h"
#include "command_options.h"
#include "commands.h"
#include "allowed_rules.h"
#include "child_process.h"
#include "gauge_choice.h"
#include "module_project.h"
#include "simulation.h"
#include "user_files.h"
#include "module_guard.h"
#include "process_end_catch_up.h"
#include "program_end.h"
#include "start_folder.h"
#include "tool_output.h"
#include "tool_version.h"
#include "usage_error.h"
#include "variable_values.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

struct Command {
    const char *name;
    int (*run)(const Arguments &);
    const char *usage;
    bool in_child;          // main() runs it in a child copy of the program
    DWORD child_limit_ms;   // the child's overall limit; 0 = none (interactive or scripted)
};

const Command commands[] = {
    {"check", check_command, check_usage, false, 0},
    {"draw", draw_command, draw_usage, true, 120000},
    {"click", click_command, click_usage, true, 60000},
    {"run", run_command, run_usage, true, 0},
    // view keeps its windows here and runs each module in a child of its own.
    {"view", view_command, view_usage, false, 0},
    {"view-gauge", view_gauge_command, view_gauge_usage, false, 0},
    {"fuzz", fuzz_command, fuzz_usage, false, 0},
    {"diff", diff_command, diff_usage, true, 120000},
    // The fuzz command's child for one session: not listed in the usage.
    {"fuzz-session", fuzz_session_command, fuzz_usage, true, 0},
    {"rules", rules_command, rules_usage, false, 0},
    // catalogue judges its modules in children of its own, as check does.
    {"catalogue", catalogue_command, catalogue_usage, false, 0},
    {"catalogue-module", catalogue_module_command, catalogue_usage, false, 0},
    {"new", new_command, new_usage, false, 0},
};

const char tool_usage[] =
    "usage: gaugebench COMMAND [ARGUMENTS]\n"
    "       gaugebench --version\n"
    "\n"
    "Checks, draws, clicks and scripts a gauge module outside the simulator.\n"
    "\n"
    "commands:\n"
    "  check MODULE.gau...            check the module files and list their records\n"
    "  draw MODULE.gau [VAR=VALUE...] -o OUT.png   draw one frame of the panel\n"
    "  click MODULE.gau X Y           what a click at gauge pixel X, Y meets\n"
    "  run MODULE.gau SCRIPT          play a scripted session against the simulation\n"
    "  view MODULE.gau                show the panel in a window and try it\n"
    "  fuzz MODULE.gau                random sessions until a finding, shrunk to a script\n"
    "  diff OLD.gau NEW.gau           what differs between two builds of a module\n"
    "  rules [--json]                 the rules a module is checked by, with their ids\n"
    "  new DIR [--name NAME]          write a starter gauge project to build and try\n"
    "  catalogue DIR... -o SITE       a site of every gauge in the folders: pictures, verdicts\n"
    "\n"
    "  gaugebench COMMAND --help      the command's own usage\n"
    "\n"
    "options the commands share:\n"
    "  --json                 check, click, run, fuzz, rules: one JSON document\n"
    "  --panel PANEL.CFG      draw, view, run: a window of an aircraft's panel file\n"
    "  --gauges DIR           draw, view, run: a folder to look for the panel's modules in,\n"
    "                         after the panel file's own; may be given more than once\n"
    "  --scale N              draw, view, diff: enlarge by whole pixels\n"
    "  --gauge NAME|N         draw, click, run, view, fuzz, diff: the gauge of a module of\n"
    "                         several, by its name or its place from 1 (default: the first)\n"
    "  --simulation FILE      run, view, fuzz: the simulation table to use\n"
    "  --strict               check, fuzz: a warning fails the check too\n"
    "\n"
    "Each module's code runs in a child process, so that a module that crashes,\n"
    "hangs or ends its process is reported instead of ending the tool. Anywhere on\n"
    "the line:\n"
    "  --time-limit S   how long one call into the module may take (default 5 s)\n"
    "  --in-process     run the module in the tool's own process, for a debugger\n"
    "                   (no time limit there)\n"
    "  --allow RULE     a warning allowed: reported, marked allowed, failing nothing\n"
    "  --config FILE    the project file for every module instead of NAME.gaugebench\n"
    "                   beside each (its simulation, gauges, strict, time-limit and\n"
    "                   allow lines); for --panel, instead of PANEL.gaugebench\n"
    "\n"
    "On Linux, the ./gaugebench launcher also takes:\n"
    "  --stop-wine      end the launcher's wine session at once\n"
    "\n"
    "exit codes: 0 success, 1 a module or a script failed a check,\n"
    "            2 bad usage or a file that cannot be read\n";

const Command *find_command(const std::string &name) {
    for (const Command &command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// The module file a command's arguments name: its first plain argument.
std::string module_argument(const Arguments &args) {
    for (const std::string &arg : args)
        if (!arg.empty() && arg[0] != '-')
            return arg;
    return "the module";
}

int run_in_child(const Command &command, const Arguments &args) {
    Arguments child_args = {command.name};
    child_args.insert(child_args.end(), args.begin(), args.end());
    for (const std::string &arg : gauge_choice_arguments())
        child_args.push_back(arg);
    std::string line;
    const int code =
        run_command_in_child(child_args, command.child_limit_ms, module_argument(args), line);
    // The window that showed the module is gone with the child; the box is
    // shown here, where no module code runs.
    if (!line.empty() && reports_in_message_box())
        show_report_box(line);
    return code;
}

Arguments &allowed_on_line() {
    static Arguments rules;
    return rules;
}

std::string &project_file_given() {
    static std::string path;
    return path;
}

bool &time_limit_on_line() {
    static bool given = false;
    return given;
}

// The tool's own options, which may stand anywhere on the line.
bool take_tool_options(Arguments &args, std::string &why) {
    const std::vector<CommandOption> options = {
        {"--in-process", "",
         [](const std::string &) {
             set_module_code_runs_here(true);
             return true;
         }},
        {"--time-limit", "a whole number of seconds from 1 to 3600",
         [](const std::string &value) {
             int seconds = 0;
             if (!parse_whole_number(value, 1, 3600, seconds))
                 return false;
             set_call_time_limit(seconds);
             // The line's limit wins over every module's project file there too.
             pass_to_children({"--time-limit", value});
             return true;
         }},
        // --gauge NAME|N, for the commands that play one gauge of a module.
        {"--gauge", "a gauge's name or its place in the module from 1",
         [](const std::string &value) {
             std::string unused;
             if (!gauge_choice_fits(value, unused))
                 return false;
             choose_gauge(value);
             return true;
         }},
        // --allow RULE: a warning the author allows, on this line.
        {"--allow", "a warning's rule id (gaugebench rules lists them)",
         [](const std::string &value) {
             allowed_on_line().push_back(value);
             pass_to_children({"--allow", value});
             return !value.empty();
         }},
        {"--config", "the project file to read instead of the one beside the module",
         [](const std::string &value) {
             project_file_given() = value;
             pass_to_children({"--config", value});
             return !value.empty();
         }},
    };
    time_limit_on_line() = std::find(args.begin(), args.end(), "--time-limit") != args.end();
    return take_options(options, args, why);
}

// The value of a command's --panel, "" without one.
std::string panel_argument(const Arguments &rest) {
    const auto panel = std::find(rest.begin(), rest.end(), "--panel");
    return panel != rest.end() && panel + 1 != rest.end() ? *(panel + 1) : "";
}

// The commands that judge every module they are given, each with its own
// project file (in check_module_here's callers).
bool judges_each_module(const std::string &command) {
    for (const char *name : {"check", "catalogue", "catalogue-module"})
        if (command == name)
            return true;
    return false;
}

// The project file applied under what the line says: the line's allowed
// warnings before any file's; for a command of one module, that module's file
// (--config FILE, or NAME.gaugebench beside it) put in force, its --strict
// added where the command takes it, and each module's simulation table for
// it where the line names several; for a --panel run, the file that --config
// names or PANEL.gaugebench beside the panel file, its gauge folders searched
// after the line's --gauges. A command that judges several modules reads each
// one's file as it comes to it; --config's is read here. False with why
// (exit 2) for a file that cannot be read or holds a mistake.
bool apply_project_file(const Command &command, Arguments &rest, std::string &why) {
    for (const std::string &rule : allowed_on_line())
        if (!allow_rule(rule, "", why)) {
            why = "--allow " + rule + ": " + why;
            return false;
        }
    set_line_project(project_file_given(), time_limit_on_line());
    const ProjectFile *project = nullptr;
    if (judges_each_module(command.name))
        return line_config().empty() || project_for(line_config(), project, why);
    const std::string panel = panel_argument(rest);
    if (!panel.empty()) {
        bool unused = false;
        if (!enter_module_project(panel, unused, why) || !project_for(panel, project, why))
            return false;
        for (const std::string &folder : project->gauges) {
            bool given = false;
            for (size_t i = 0; i + 1 < rest.size(); ++i)
                given = given || (rest[i] == "--gauges" && rest[i + 1] == folder);
            if (!given)
                rest.insert(rest.end(), {"--gauges", folder});
        }
        return true;
    }
    // Every module on the line has its own table; the first module's file
    // is the one in force (view's child: the module it shows).
    std::vector<std::string> modules;
    if (command.name == std::string("view-gauge")) {
        if (rest.size() > 1)
            modules.push_back(rest[1]);
    } else {
        for (const std::string &arg : rest)
            if (!arg.empty() && arg[0] != '-' && arg.size() > 4 &&
                _stricmp(arg.c_str() + arg.size() - 4, ".gau") == 0)
                modules.push_back(arg);
    }
    if (modules.empty() && !line_config().empty())
        modules.push_back(line_config());
    bool strict = false;
    for (size_t i = modules.size(); i-- > 0;) {
        strict = false;
        if (!enter_module_project(modules[i], strict, why))
            return false;
    }
    // check takes each module's strict as it judges it.
    if (strict && command.name == std::string("fuzz") && std::find(rest.begin(), rest.end(), "--strict") == rest.end())
        rest.push_back("--strict");
    return true;
}

bool plays_one_gauge(const std::string &command) {
    for (const char *name : {"draw", "click", "run", "view", "view-gauge", "fuzz", "fuzz-session", "diff"})
        if (command == name)
            return true;
    return false;
}

int tool_main(Arguments args) {
    if (!args.empty() && args[0] == child_sub_command) {
        // The child: the record the tool shares with it comes first.
        if (args.size() < 2 || !attach_child_record(args[1])) {
            write_err("gaugebench: --module-child is the tool's own; it names no record here\n");
            return exit_usage;
        }
        catch_up_before_process_ends();
        args.erase(args.begin(), args.begin() + 2);
    }
    std::string why;
    if (!take_tool_options(args, why))
        return usage_error("", why);
    if (args.empty()) {
        write_err(tool_usage);
        return exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        write_out(tool_usage);
        return exit_ok;
    }
    if (args[0] == "--version") {
        if (args.size() > 1)
            return usage_error("", "--version takes nothing after it");
        write_out("gaugebench " GAUGEBENCH_VERSION " (taviron autopilot), built from commit "
                  GAUGEBENCH_SOURCE_COMMIT "\n");
        return exit_ok;
    }
    const Command *command = find_command(args[0]);
    if (!command)
        return usage_error("", "unknown command \"" + args[0] + "\"");
    if (!chosen_gauge().empty() && !plays_one_gauge(command->name))
        return usage_error(command->name, "--gauge is for draw, click, run, view, fuzz and diff; " +
                                              std::string(command->name == std::string("check")
                                                              ? "check judges every gauge of a module"
                                                              : "this command plays no gauge"));
    set_one_gauge_played(plays_one_gauge(command->name));
    Arguments rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        write_out(command->usage);
        return exit_ok;
    }
    if (!apply_project_file(*command, rest, why)) {
        // A mistake of the file names the file; one of the line is a usage error.
        if (why.rfind("--allow ", 0) == 0)
            return usage_error("", why);
        write_err(why + "\n");
        return exit_usage;
    }
    // A window has no console to show a report in.
    if (command->run == view_command)
        show_reports_in_message_box(true);
    if (command->in_child && !module_code_runs_here())
        return run_in_child(*command, rest);
    return command->run(rest);
}

} // namespace

} // namespace gaugebench

// The command line as the system holds it, in UTF-16, each argument turned
// into UTF-8 for the tool (linked with -municode).
int wmain(int argc, wchar_t **argv) {
    // Before any module can change it: every relative path is taken against it.
    gaugebench::keep_start_folder();
    // Plain "\n" line ends on every stream, as the tool's users on Linux expect.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    gaugebench::hold_tool_streams();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    gaugebench::Arguments args;
    for (int i = 1; i < argc; ++i)
        args.push_back(gaugebench::narrow(argv[i]));
    const int code = gaugebench::tool_main(args);
    gaugebench::finish_program(code);
    return code;
}
