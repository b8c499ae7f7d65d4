// "gaugebench check MODULE.gau|FOLDER...": the modules are checked in a child
// process, one after another, so that a module whose code crashes is one
// failed check and the next module is still checked (the driver,
// child_driver.h, starts a new child for the modules after it). Here: what
// the child does with each module, and the verdicts as they come.
#include <algorithm>

#include "check_child.h"
#include "check_module.h"
#include "check_progress.h"
#include "check_report.h"
#include "check_second_life.h"
#include "child_driver.h"
#include "child_protocol.h"
#include "commands.h"
#include "callback_answers.h"
#include "element_kinds.h"
#include "host_frame.h"
#include "json_text.h"
#include "module_file_check.h"
#include "module_folders.h"
#include "module_guard.h"
#include "module_resources.h"
#include "module_output.h"
#include "module_project.h"
#include "printed_text.h"
#include "module_session.h"
#include "tool_output.h"
#include "command_options.h"
#include "usage_error.h"
#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

const char check_usage[] =
    "usage: gaugebench check [--json] [--strict] [--jobs N] [--progress] MODULE.gau|FOLDER...\n"
    "\n"
    "Loads each module as the host would, runs the bench's format checks and a\n"
    "dry install, runs the life cycle (init, query, install, initialize, update,\n"
    "generate, draw, kill; the gauge's second life from install to kill, as a\n"
    "host that reopens its panel window lives it; deinit), calls every callback\n"
    "in each life (lamps with 0 and 1, readouts with 0) and prints a report: the\n"
    "gauge's name, width and size; the element tree (kind, position, picture, variables; a readout's\n"
    "rectangle, colours, font, char_count); the mouse-area tree with absolute\n"
    "boxes, cursors, help ids, flags and events; the bitmap resources (id, size,\n"
    "depth). Then 100 frames run, and what they add to the process's GDI and USER\n"
    "objects, handles and memory is counted: growth frame after frame is a\n"
    "warning, more than a Windows process may hold (or the address space used up)\n"
    "an error.\n"
    "\n"
    "A module that breaks the format, or whose code faults, hangs or ends the\n"
    "process, gives one line naming the file, the record and what is wrong, and\n"
    "exit code 1; the next module is still checked. A file that is missing, a\n"
    "folder without modules or no Windows module at all gives exit code 2.\n"
    "\n"
    "A FOLDER stands for every .gau file in it and below, in Explorer's order:\n"
    "names compared without case, a run of digits as a number (gauge2 before\n"
    "gauge10), folder by folder; other files are passed over, a link to a folder\n"
    "met already is passed over with a note. --jobs N checks with up to N\n"
    "children at once (default: the processors there are); the report stays in\n"
    "the order of the files, and the exit code is the worst. --progress writes\n"
    "\"check: 37 of 212 modules\" on standard error as modules are judged, as a\n"
    "terminal there shows it anyway.\n"
    "\n"
    "Besides, every call is judged by the rules' warnings (gaugebench rules):\n"
    "what the format allows but the host would show wrong or never reach. Each\n"
    "is a line PATH: warning: RULE: WHAT after the report; the exit code stays 0\n"
    "unless --strict is given, which makes a warning fail the check (exit 1).\n"
    "An element of a kind the bench does not read (it reads 0, 2 and 4) is read\n"
    "by its header alone, its children walked, and named by a line PATH: unread:\n"
    "element-kind-unread: WHAT; it fails the check only under --strict.\n"
    "--json prints one JSON document for the whole run instead, each module's\n"
    "findings in its \"findings\" member.\n";

namespace {

// How long a child may take over one module.
constexpr DWORD module_limit_ms = 60000;

// The most children --jobs may run at once.
constexpr int max_jobs = 64;

// The frames the check runs after the callbacks, in quarters, to see a
// module whose resources grow frame after frame.
constexpr unsigned check_frames = 100;

// Every bitmap named by an element must be readable, and every resource is listed.
bool read_bitmaps(const bench::GaugeHost &host, CheckedModule &m, std::string &why) {
    for (size_t e = 0; e < host.elements().size(); ++e) {
        const ElementHeader *header = host.elements()[e].header;
        const KindRow *kind = element_kind(header->kind);
        if (header->resource_id < 0 || !kind || !kind->shows_bitmap)
            continue;
        bench::BitmapResource bitmap;
        std::string reason;
        if (!bench::load_bitmap_resource(host.module(), header->resource_id, bitmap, reason)) {
            why = host.gauge_label() + (host.gauge_label().empty() ? "" : ": ") + host.element_name(e) + ": bitmap resource " + std::to_string(header->resource_id) +
                  ": " + reason + bench::rule_tag(bench::bitmap_rule(bitmap.problem));
            return false;
        }
    }
    if (!m.bitmaps.empty() || host.selected_gauge() + 1 < host.gauge_count())
        return true; // the module's resources, listed once after its last gauge
    for (int id : bench::bitmap_resource_ids(host.module())) {
        bench::BitmapResource bitmap;
        std::string reason;
        if (!bench::load_bitmap_resource(host.module(), id, bitmap, reason)) {
            why = "bitmap resource " + std::to_string(id) + ": " + reason + bench::rule_tag(bench::bitmap_rule(bitmap.problem));
            return false;
        }
        m.bitmaps.push_back(bitmap);
    }
    return true;
}

// The selected gauge's life cycle, every element's callback called as its
// kind calls it for the check, in the order of the walk, while it is installed.
CheckedGauge check_gauge_life(bench::GaugeHost &host) {
    or_end_run(host, host.query());
    or_end_run(host, host.install(0));
    or_end_run(host, host.initialize());
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
    or_end_run(host, host.draw());
    CheckedGauge g{host.selected_gauge(), {}};
    g.answers.resize(host.elements().size());
    for (size_t e = 0; e < host.elements().size(); ++e)
        if (const KindRow *kind = element_kind(host.elements()[e].header->kind))
            kind->check(host, e, g.answers[e]);
    for (int quarter = 0; quarter < 4; ++quarter)
        run_host_frames(host, {}, check_frames / 4);
    or_end_run(host, host.kill());
    return g;
}

ModuleReport failure(const std::string &path, const std::string &line, bool json) {
    return {exit_check_failed, json ? json_failure(path, line) : text_failure(path, line), ""};
}

ModuleReport not_judged(const std::string &path, const std::string &line, bool json) {
    return {exit_usage, json ? json_not_judged(path, line) : text_failure(path, line), ""};
}

} // namespace

ModuleReport check_module_here(const std::string &path, bool json, bool strict,
                               std::vector<bench::Finding> *findings) {
    std::string why;
    // A folder that cannot be listed, or one named that holds no module.
    if (is_folder(path))
        why = (folder_listable(path, why) ? path + ": no .gau file in the folder or its subfolders" : why) +
              bench::rule_tag("file-unreadable");
    if (!why.empty() || !check_module_path(path, why))
        return {exit_usage, json ? json_unreadable(path, why) : "", why + "\n"};
    bench::GaugeHost host;
    auto broken = [&](const std::string &error) { return failure(path, error, json); };
    note_file(path);
    restart_module_resources(path);
    if (!open_module(host, path, why))
        return broken(why);
    // The whole life cycle once, each gauge of the module installed, run and
    // killed in turn with every callback called while it is installed; a
    // call that does not return ends the check of this module with its
    // report.
    host.connect();
    host.watch_calls(true);
    or_end_run(host, host.module_init());
    CheckedModule m{path, &host, {}, {}, {}};
    for (size_t g = 0; host.select_gauge(g); ++g) {
        // Each gauge's frames counted on their own.
        restart_module_resources(path);
        m.gauges.push_back(check_gauge_life(host));
        std::vector<bench::Finding> grown = module_resources(host).growth();
        // The same gauge again in the same load.
        std::optional<bench::Finding> second = live_second_time(host, m.gauges.back().answers);
        if (!read_bitmaps(host, m, why))
            return broken(why);
        const std::vector<bench::Finding> found = bench::check_rules(host);
        m.findings.insert(m.findings.end(), found.begin(), found.end());
        for (bench::Finding &f : grown) {
            if (!host.gauge_label().empty())
                f.what = host.gauge_label() + ": " + f.what;
            m.findings.push_back(f);
        }
        if (second) {
            if (!host.gauge_label().empty())
                second->what = host.gauge_label() + ": " + second->what;
            m.findings.push_back(*second);
        }
    }
    or_end_run(host, host.module_deinit());
    host.select_gauge(0);
    // An error met in a call that returned fails the module as any error does.
    if (findings)
        *findings = m.findings;
    for (const bench::Finding &f : m.findings)
        if (f.rule->level == bench::RuleLevel::error)
            return broken(f.what + bench::rule_tag(f.rule->id));
    return {findings_code(m.findings, strict), json ? json_report(m, strict) : text_report(m, strict) + "\n", ""};
}

namespace {

// The module judged with its own project file in force; a mistake in the
// file leaves the module unjudged (exit code 2), and the next is judged.
ModuleReport check_with_project(const std::string &path, bool json, bool strict) {
    std::string why;
    if (!enter_module_project(path, strict, why))
        return {exit_usage, json ? json_not_judged(path, why) : "", why + "\n"};
    return check_module_here(path, json, strict);
}

// What the module printed, behind its name on standard error, or as members
// of its JSON object.
ModuleReport with_printed(const std::string &path, ModuleReport verdict, const PrintedText &printed, bool json) {
    if (json && !verdict.out.empty())
        verdict.out = with_printed_members(verdict.out, printed);
    else
        verdict.err = printed_lines(path, printed) + verdict.err;
    return verdict;
}

// Prints each module's verdict as it comes, the JSON document at the end.
class Output {
public:
    Output(bool json, size_t modules, bool progress) : json_(json), progress_(modules, progress) {}
    void add(const std::string &path, const ModuleReport &verdict) {
        worst_ = std::max(worst_, verdict.code);
        progress_.before_output();
        write_err(verdict.err);
        if (json_) {
            document_ += (count_++ ? ",\n  " : "\n  ") +
                         (verdict.out.empty() ? json_failure(path, "the check ended without a report")
                                              : verdict.out);
        } else {
            write_out(verdict.out);
        }
        progress_.judged();
    }
    int end() {
        progress_.end();
        if (json_)
            write_out(document_ + "\n]}\n");
        return worst_;
    }

private:
    bool json_;
    CheckProgress progress_;
    int worst_ = exit_ok;
    size_t count_ = 0;
    std::string document_ = "{\"modules\": [";
};

} // namespace

int check_command(const Arguments &args) {
    bool json = false, strict = false, progress = false;
    std::vector<std::string> named;
    int jobs = 0; // 0: the processors there are
    std::string why;
    const CommandSyntax syntax{{{"--json", "", set_flag(json)},
                                {"--strict", "", set_flag(strict)},
                                {"--progress", "", set_flag(progress)},
                                {"--jobs", "a whole number from 1 to " + std::to_string(max_jobs),
                                 [&](const std::string &value) { return parse_whole_number(value, 1, max_jobs, jobs); }}},
                               1, std::numeric_limits<size_t>::max(), "no module file given"};
    if (!read_command_line(syntax, args, named, why))
        return usage_error("check", why);
    // A folder stands for the modules in it and below.
    std::vector<std::string> modules, notes;
    if (!modules_in(named, modules, why, &notes, true)) {
        write_err(why + bench::rule_tag("file-unreadable") + "\n");
        return exit_usage;
    }
    for (const std::string &note : notes)
        write_err(note + "\n");
    Output output(json, modules.size(), progress);
    if (is_child())
        return report_modules_in_child(
            modules,
            [&](const std::string &module) {
                const ModuleReport checked = check_with_project(module, json, strict);
                return with_printed(module, checked, take_module_output(), json);
            },
            bench::modules_stay_loaded);
    if (module_code_runs_here()) {
        for (const std::string &module : modules)
            output.add(module, check_with_project(module, json, strict));
        return output.end();
    }
    auto args_from = [&](size_t first, size_t end) {
        Arguments args = {"check"};
        if (json)
            args.push_back("--json");
        if (strict)
            args.push_back("--strict");
        args.insert(args.end(), modules.begin() + long(first), modules.begin() + long(end));
        return args;
    };
    auto take = [&](size_t i, const ModuleVerdict &v) {
        if (v.ended_line.empty())
            output.add(modules[i], ModuleReport(v));
        else if (v.code == exit_usage) // killed from outside: the module is not judged
            output.add(modules[i], with_printed(modules[i], not_judged(modules[i], v.ended_line, json),
                                                v.printed, json));
        else
            output.add(modules[i], with_printed(modules[i], failure(modules[i], v.ended_line, json),
                                                v.printed, json));
    };
    if (!run_modules_in_children(modules.size(), args_from, module_limit_ms,
                                 [&](size_t i) { return modules[i]; }, take,
                                 jobs ? unsigned(jobs) : processors_here()))
        return exit_usage;
    return output.end();
}

} // namespace gaugebench
