// "gaugebench diff OLD.gau NEW.gau": what differs between two builds of a
// module. Each build is loaded, installed and taken down in turn in the same
// child, so a build can be compared with itself.
#include <utility>

#include "command_options.h"
#include "commands.h"
#include "module_file_check.h"
#include "module_session.h"
#include "picture.h"
#include "picture_difference.h"
#include "png_writer.h"
#include "snapshot_comparison.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

const char diff_usage[] =
    "usage: gaugebench diff OLD.gau NEW.gau [VAR=VALUE ...] [-o DIFF.png] [--scale N]\n"
    "\n"
    "What differs between two builds of a module: the gauge header and every\n"
    "record field by field (named by the element or mouse area and the field,\n"
    "addresses as offsets into each module), the events and help ids, each\n"
    "bitmap (size, palette, pixels), what the lamps and readouts show for check's\n"
    "samples and for the values given (every other variable 0), and the picture\n"
    "for those values. -o writes the old picture, the new one and their\n"
    "difference (in red) side by side under the captions old, new and\n"
    "difference, whether they differ or not, with the mouse areas outlined\n"
    "(blue where both builds have the area, magenta where only the old one\n"
    "has it, green where only the new one has it; groups dotted); --scale N\n"
    "enlarges the pictures by whole pixels.\n"
    "\n"
    "exit codes: 0 alike, 1 they differ (or a module breaks the format),\n"
    "            2 bad usage or a file that cannot be read\n";

namespace {

struct DiffOptions {
    std::vector<std::string> modules;
    VariableValues values;
    std::string out;
    int scale = 1;
};

bool parse_options(const Arguments &args, DiffOptions &o, std::string &why) {
    const CommandSyntax syntax{
        {{"-o", "a picture file", keep_value(o.out)},
         {"--scale", "a whole number from 1 to " + std::to_string(largest_scale),
          [&](const std::string &value) { return parse_whole_number(value, 1, largest_scale, o.scale); }}}};
    std::vector<std::string> plain;
    if (!read_command_line(syntax, args, plain, why))
        return false;
    for (const std::string &arg : plain) {
        if (arg.find('=') == std::string::npos) {
            o.modules.push_back(arg);
            continue;
        }
        uint32_t id = 0;
        double value = 0;
        if (!parse_assignment(arg, id, value, why))
            return false;
        o.values[id] = value;
    }
    return plain_count_fits(o.modules, 2, 2, "two modules to compare, OLD.gau and NEW.gau", why);
}

// Loads, installs, snapshots and takes down one build; false with the line to print.
bool snapshot_of(const std::string &path, const VariableValues &values, ModuleSnapshot &out, std::string &why) {
    bench::GaugeHost host;
    if (!open_module(host, path, why)) {
        why = path + ": " + why;
        return false;
    }
    start_gauge_or_end_run(host);
    const bool taken = take_snapshot(host, values, out, why);
    stop_gauge_or_end_run(host);
    if (!taken)
        why = path + ": " + why;
    return taken;
}

} // namespace

int diff_command(const Arguments &args) {
    DiffOptions o;
    std::string why;
    if (!parse_options(args, o, why)) {
        return usage_error("diff", why);
    }
    for (const std::string &module : o.modules)
        if (!check_module_path(module, why)) {
            write_err(why + "\n");
            return exit_usage;
        }
    ModuleSnapshot old_build, new_build;
    if (!snapshot_of(o.modules[0], o.values, old_build, why) || !snapshot_of(o.modules[1], o.values, new_build, why)) {
        write_err(why + "\n");
        return exit_check_failed;
    }
    const std::vector<std::string> differences = compare_snapshots(old_build, new_build);
    if (!o.out.empty()) {
        const DifferenceSheet sheet = difference_sheet({std::move(old_build.picture), std::move(old_build.areas)},
                                                       {std::move(new_build.picture), std::move(new_build.areas)},
                                                       o.scale);
        if (!save_picture(sheet.picture, 1, o.out, why)) {
            write_err(why + "\n");
            return exit_usage;
        }
    }
    if (differences.empty()) {
        print_out("%s and %s: alike\n", o.modules[0].c_str(), o.modules[1].c_str());
        return exit_ok;
    }
    print_out("%s and %s: %zu difference%s\n", o.modules[0].c_str(), o.modules[1].c_str(), differences.size(),
              differences.size() == 1 ? "" : "s");
    for (const std::string &line : differences)
        print_out("  %s\n", line.c_str());
    return exit_check_failed;
}

} // namespace gaugebench
