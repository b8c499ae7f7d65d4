// "gaugebench click MODULE.gau X Y": what a click at one gauge pixel meets
// under the bench's hit rule.
#include <stdio.h>
#include <stdlib.h>

#include "area_tree.h"
#include "commands.h"
#include "json_text.h"
#include "module_session.h"
#include "tool_output.h"
#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

const char click_usage[] =
    "usage: gaugebench click MODULE.gau X Y [--json]\n"
    "\n"
    "Prints what a click at gauge pixel X, Y meets under the bench's hit rule:\n"
    "the event it sends (hex and decimal) or \"no event\", the help id, the\n"
    "cursor, and the area hit (list index, kind, absolute box, bounds\n"
    "inclusive) with the group that holds it.\n";

namespace {

bool parse_pixel(const std::string &text, int &value) {
    return parse_whole_number(text, -100000, 100000, value);
}

std::string box_text(const PlacedArea &area) {
    if (!area.has_box)
        return "no box";
    char text[96];
    snprintf(text, sizeof text, "x %d to %d, y %d to %d%s", area.left, area.right, area.top,
             area.bottom, area.whole_gauge ? " (the whole gauge)" : "");
    return text;
}

std::string area_line(const PlacedArea &area) {
    return std::to_string(area.index) + ", " + area_kind_name(area.record->kind) + ", " +
           box_text(area);
}

std::string area_json(const PlacedArea &area) {
    std::string box = area.has_box ? "[" + std::to_string(area.left) + ", " + std::to_string(area.top) +
                                         ", " + std::to_string(area.right) + ", " +
                                         std::to_string(area.bottom) + "]"
                                   : "null";
    return "{\"index\": " + std::to_string(area.index) + ", \"kind\": " +
           json_string(area_kind_name(area.record->kind)) + ", \"box\": " + box + "}";
}

} // namespace

int click_command(const Arguments &args) {
    std::vector<std::string> plain;
    bool json = false;
    for (const std::string &arg : args) {
        if (arg == "--json")
            json = true;
        else
            plain.push_back(arg);
    }
    int x = 0, y = 0;
    if (plain.size() != 3) {
        write_err(click_usage);
        return exit_usage;
    }
    for (size_t i : {size_t{1}, size_t{2}})
        if (!parse_pixel(plain[i], i == 1 ? x : y)) {
            print_err("gaugebench click: %s \"%s\" is not a whole number of pixels\n%s",
                    i == 1 ? "X" : "Y", plain[i].c_str(), click_usage);
            return exit_usage;
        }
    std::string why;
    if (!check_module_file(plain[0], why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    bench::GaugeHost host;
    if (!open_module(host, plain[0], why)) {
        print_err("%s: %s\n", plain[0].c_str(), why.c_str());
        return exit_check_failed;
    }
    const bench::Hit hit = host.click(x, y);
    const std::vector<PlacedArea> areas = place_areas(host);
    const PlacedArea *area = hit.area >= 0 ? &areas[hit.area] : nullptr;
    const PlacedArea *group = hit.group >= 0 ? &areas[hit.group] : nullptr;
    const PlacedArea *met = area ? area : group;
    const int cursor = met ? met->record->cursor : -1;

    if (json) {
        print_out("{\"module\": %s, \"x\": %d, \"y\": %d, \"event_id\": %s, \"help_id\": %lu, "
               "\"cursor\": %d, \"area\": %s, \"group\": %s}\n",
               json_utf8(plain[0]).c_str(), x, y,
               hit.event_id ? std::to_string(hit.event_id).c_str() : "null",
               static_cast<unsigned long>(hit.help_id), cursor,
               area ? area_json(*area).c_str() : "null", group ? area_json(*group).c_str() : "null");
        return exit_ok;
    }
    print_out("%s: click at %d, %d\n", plain[0].c_str(), x, y);
    print_out("  event: %s\n", hit.event_id ? id_text(hit.event_id).c_str() : "no event");
    print_out("  help id: %s\n", hit.help_id ? id_text(hit.help_id).c_str() : "none");
    print_out("  cursor: %s\n", cursor >= 0 ? std::to_string(cursor).c_str() : "none (-1)");
    print_out("  area: %s\n", area ? area_line(*area).c_str() : "no child area");
    print_out("  group: %s\n", group ? area_line(*group).c_str() : "no area");
    return exit_ok;
}

} // namespace gaugebench
