// "gaugebench click MODULE.gau X Y": what a click at one gauge pixel meets
// under the bench's hit rule.
#include <stdio.h>
#include <stdlib.h>

#include "area_tree.h"
#include "command_options.h"
#include "commands.h"
#include "json_text.h"
#include "report_record.h"
#include "module_session.h"
#include "module_output.h"
#include "printed_text.h"
#include "tool_output.h"
#include "usage_error.h"
#include "module_file_check.h"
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

// The area a click met, as the click's report names it: its index, kind and
// absolute box.
RecordDescription describe_met_area(const PlacedArea &area) {
    char words[96] = "no box", box[64] = "null";
    if (area.has_box) {
        snprintf(words, sizeof words, "x %d to %d, y %d to %d%s", area.left, area.right, area.top,
                 area.bottom, area.whole_gauge ? " (the whole gauge)" : "");
        snprintf(box, sizeof box, "[%d, %d, %d, %d]", area.left, area.top, area.right, area.bottom);
    }
    const char *kind = area_kind_name(area.record->kind);
    return {{"index", std::to_string(area.index), 0, std::to_string(area.index)},
            {"kind", json_string(kind), 0, std::string(", ") + kind},
            {"box", box, 0, std::string(", ") + words}};
}

// What the click met, one line a fact under the module's path and the pixel.
RecordDescription describe_click(const std::string &module, int x, int y, const bench::Hit &hit,
                                 int cursor, const PlacedArea *area, const PlacedArea *group) {
    auto met = [](const PlacedArea *a, const char *none) {
        return a ? std::make_pair(json_object(describe_met_area(*a)), text_lines(describe_met_area(*a))[0])
                 : std::make_pair(std::string("null"), std::string(none));
    };
    const auto [area_json, area_words] = met(area, "no child area");
    const auto [group_json, group_words] = met(group, "no area");
    return {{"module", json_utf8(module), 0, module + ": click at "},
            {"x", std::to_string(x), 0, std::to_string(x)},
            {"y", std::to_string(y), 0, ", " + std::to_string(y)},
            {"event_id", hit.event_id ? std::to_string(hit.event_id) : "null", 1,
             "  event: " + (hit.event_id ? id_text(hit.event_id) : "no event")},
            {"help_id", std::to_string(hit.help_id), 2,
             "  help id: " + (hit.help_id ? id_text(hit.help_id) : "none")},
            {"cursor", std::to_string(cursor), 3,
             "  cursor: " + (cursor >= 0 ? std::to_string(cursor) : "none (-1)")},
            {"area", area_json, 4, "  area: " + area_words},
            {"group", group_json, 5, "  group: " + group_words}};
}

} // namespace

int click_command(const Arguments &args) {
    std::vector<std::string> plain;
    bool json = false;
    std::string why;
    const CommandSyntax syntax{{{"--json", "", set_flag(json)}},
                               3, 3, "give a module file and the pixel's X and Y"};
    if (!read_command_line(syntax, args, plain, why))
        return usage_error("click", why);
    int x = 0, y = 0;
    for (size_t i : {size_t{1}, size_t{2}})
        if (!parse_pixel(plain[i], i == 1 ? x : y)) {
            return usage_error("click", std::string(i == 1 ? "X" : "Y") + " \"" + plain[i] +
                                            "\" is not a whole number of pixels");
        }
    if (!check_module_path(plain[0], why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    bench::GaugeHost host;
    if (!open_module(host, plain[0], why)) {
        print_err("%s: %s\n", plain[0].c_str(), why.c_str());
        return exit_check_failed;
    }
    const SIZE size = host.gauge_size();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        print_err("note: %d, %d lies outside the gauge, which is %ld x %ld pixels\n", x, y, size.cx,
                  size.cy);
    const bench::Hit hit = host.hit_test(x, y);
    const std::vector<PlacedArea> areas = place_areas(host);
    const PlacedArea *area = hit.area >= 0 ? &areas[hit.area] : nullptr;
    const PlacedArea *group = hit.group >= 0 ? &areas[hit.group] : nullptr;
    const PlacedArea *met = area ? area : group;
    const int cursor = met ? met->record->cursor : -1;

    const RecordDescription click = describe_click(plain[0], x, y, hit, cursor, area, group);
    if (json)
        write_out(with_printed_members(json_object(click), take_module_output()) + "\n");
    else
        for (const std::string &line : text_lines(click))
            write_out(line + "\n");
    return exit_ok;
}

} // namespace gaugebench
