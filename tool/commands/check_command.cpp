// "gaugebench check MODULE.gau...": each module in a child process of its own
// (the hidden --single form checks one module there), so that a module whose
// code crashes is one failed check and the next module is still checked.
#include <stdio.h>

#include <algorithm>

#include "check_report.h"
#include "child_process.h"
#include "commands.h"
#include "callback_answers.h"
#include "element_kinds.h"
#include "json_text.h"
#include "module_session.h"
#include "tool_output.h"
#include "user_files.h"

namespace gaugebench {

const char check_usage[] =
    "usage: gaugebench check [--json] MODULE.gau...\n"
    "\n"
    "Loads each module as the host would, runs the bench's format checks and a\n"
    "dry install, calls every callback once (lamps with 0 and 1, readouts with\n"
    "0) and prints a report: the gauge's name, width and size; the element tree\n"
    "(kind, position, picture, variables; a readout's rectangle, colours, font,\n"
    "char_count); the mouse-area tree with absolute boxes, cursors, help ids,\n"
    "flags and events; the bitmap resources (id, size, depth).\n"
    "\n"
    "A module that breaks the format, or whose code faults or hangs, gives one\n"
    "line naming the file, the record and what is wrong, and exit code 1; the\n"
    "next module is still checked. A file that is missing, a folder or no Windows\n"
    "module at all gives exit code 2.\n"
    "--json prints one JSON document for the whole run instead.\n";

namespace {

constexpr char single_switch[] = "--single";
constexpr DWORD module_limit_ms = 60000;

struct Verdict {
    int code;            // 0, 1 or 2
    std::string out;     // the report, or the failure line / object
    std::string err;     // messages for standard error
};

// Every bitmap named by an element must be readable, and every resource is listed.
bool read_bitmaps(const bench::GaugeHost &host, CheckedModule &m, std::string &why) {
    for (size_t e = 0; e < host.elements().size(); ++e) {
        const ElementHeader *header = host.elements()[e].header;
        const ElementKind *kind = element_kind(header->kind);
        if (header->resource_id < 0 || !kind || !kind->shows_bitmap)
            continue;
        bench::BitmapResource bitmap;
        std::string reason;
        if (!bench::load_bitmap_resource(host.module(), header->resource_id, bitmap, reason)) {
            why = element_name(host, e) + ": bitmap resource " + std::to_string(header->resource_id) +
                  ": " + reason;
            return false;
        }
    }
    for (int id : bench::bitmap_resource_ids(host.module())) {
        bench::BitmapResource bitmap;
        std::string reason;
        if (!bench::load_bitmap_resource(host.module(), id, bitmap, reason)) {
            why = "bitmap resource " + std::to_string(id) + ": " + reason;
            return false;
        }
        m.bitmaps.push_back(bitmap);
    }
    return true;
}

Verdict check_here(const std::string &path, bool json) {
    std::string why;
    if (!check_module_file(path, why))
        return {exit_usage, json ? json_unreadable(path, why) : "", why + "\n"};
    bench::GaugeHost host;
    auto broken = [&](const std::string &error) {
        return Verdict{exit_check_failed, json ? json_failure(path, error) : text_failure(path, error), ""};
    };
    if (!open_module(host, path, why))
        return broken(why);
    CheckedModule m{path, &host, {}, {}};
    m.answers.resize(host.elements().size());
    // Every element's callback, as its kind calls it for the check, in the
    // order of the walk.
    for (size_t e = 0; e < host.elements().size(); ++e)
        if (const ElementKind *kind = element_kind(host.elements()[e].header->kind))
            kind->check(host, e, m.answers[e]);
    if (!read_bitmaps(host, m, why))
        return broken(why);
    return {exit_ok, json ? json_report(m) : text_report(m) + "\n", ""};
}

std::vector<std::string> split_lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

Verdict check_in_child(const std::string &path, bool json) {
    Arguments args = {"check", single_switch};
    if (json)
        args.push_back("--json");
    args.push_back(path);
    ChildOutcome outcome;
    std::string why;
    if (!run_child(args, true, module_limit_ms, outcome, why))
        return {exit_usage, "", "gaugebench: " + why + "\n"};
    std::string unreported = unreported_end(path, outcome, module_limit_ms);
    const int code = exit_code_of(outcome);
    if (code != exit_check_failed || !outcome.out.empty())
        return {code, outcome.out, outcome.err};
    // The guard's report (or the tool's own, when the code ended the process
    // itself) becomes the module's verdict; other lines (wine's) stay on stderr.
    std::string line = unreported, others;
    for (const std::string &l : split_lines(outcome.err)) {
        if (line.empty() && l.rfind(path + ": ", 0) == 0)
            line = l;
        else if (!l.empty())
            others += l + "\n";
    }
    if (line.empty())
        line = path + ": the check ended without a report";
    return {code, json ? json_failure(path, line) : text_failure(path, line), others};
}

} // namespace

int check_command(const Arguments &args) {
    bool json = false, single = false;
    std::vector<std::string> modules;
    for (const std::string &arg : args) {
        if (arg == "--json")
            json = true;
        else if (arg == single_switch)
            single = true;
        else if (!arg.empty() && arg[0] == '-') {
            print_err("gaugebench check: unknown option \"%s\"\n\n%s", arg.c_str(), check_usage);
            return exit_usage;
        } else
            modules.push_back(arg);
    }
    if (modules.empty()) {
        write_err(check_usage);
        return exit_usage;
    }
    if (single) {
        const Verdict verdict = check_here(modules[0], json);
        write_out(verdict.out);
        write_err(verdict.err);
        return verdict.code;
    }
    int worst = exit_ok;
    std::string document = "{\"modules\": [";
    for (size_t i = 0; i < modules.size(); ++i) {
        const Verdict verdict = module_code_runs_here() ? check_here(modules[i], json)
                                             : check_in_child(modules[i], json);
        worst = std::max(worst, verdict.code);
        write_err(verdict.err);
        if (json) {
            document += (i ? ",\n  " : "\n  ") +
                        (verdict.out.empty() ? json_failure(modules[i], "the check ended without a report")
                                             : verdict.out);
        } else {
            write_out(verdict.out);
        }
    }
    if (json)
        write_out(document + "\n]}\n");
    return worst;
}

} // namespace gaugebench
