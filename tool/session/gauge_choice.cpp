#include "gauge_choice.h"

#include <string.h>

#include "variable_values.h"

namespace gaugebench {

namespace {

std::string &choice_given() {
    static std::string choice;
    return choice;
}

bool one_gauge_played = false;

bool is_place(const std::string &choice) {
    return !choice.empty() && choice.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

void choose_gauge(const std::string &choice) { choice_given() = choice; }
void set_one_gauge_played(bool played) { one_gauge_played = played; }
const std::string &chosen_gauge() { return choice_given(); }


std::vector<std::string> gauge_choice_arguments() {
    if (choice_given().empty())
        return {};
    return {"--gauge", choice_given()};
}

std::string panel_gauge_choice_text() {
    return "--gauge goes with a module file, not with --panel: a panel line names a gauge of a module of "
           "several as MODULE!GAUGE";
}

bool gauge_choice_fits(const std::string &choice, std::string &why) {
    int place = 0;
    if (choice.empty() || (is_place(choice) && !parse_whole_number(choice, 1, 1000000, place))) {
        why = "--gauge takes a gauge's name or its place in the module from 1, not \"" + choice + "\"";
        return false;
    }
    return true;
}

std::string gauge_names(bench::GaugeHost &host) {
    const size_t was = host.selected_gauge();
    std::string names;
    for (size_t g = 0; host.select_gauge(g); ++g) {
        if (g)
            names += g + 1 == host.gauge_count() ? " and " : ", ";
        names += host.gauge()->name;
    }
    host.select_gauge(was);
    return names;
}

namespace {

// "radios.gau holds 3 gauges, Nav, Com1 and Com2"
std::string holds_text(bench::GaugeHost &host) {
    const size_t count = host.gauge_count();
    return host.path() + " holds " + (count == 1 ? "one gauge, " : std::to_string(count) + " gauges, ") +
           gauge_names(host);
}

} // namespace

bool select_named_gauge(bench::GaugeHost &host, const std::string &choice, std::string &why,
                        std::string &note) {
    const size_t count = host.gauge_count();
    if (choice.empty())
        return host.select_gauge(0);
    if (is_place(choice)) {
        int place = 0;
        if (parse_whole_number(choice, 1, int(count), place))
            return host.select_gauge(size_t(place - 1));
        why = holds_text(host);
        return false;
    }
    size_t found = count, same = 0;
    for (size_t g = 0; host.select_gauge(g); ++g)
        if (_stricmp(host.gauge()->name, choice.c_str()) == 0) {
            found = found == count ? g : found;
            ++same;
        }
    if (found == count) {
        host.select_gauge(0);
        why = holds_text(host) + ", none of that name";
        return false;
    }
    if (same > 1)
        note = "note: " + host.path() + " holds " + std::to_string(same) + " gauges named \"" + choice +
               "\"; the first, gauge " + std::to_string(found + 1) + ", is shown";
    return host.select_gauge(found);
}

bool select_gauge_by_choice(bench::GaugeHost &host, const std::string &choice, std::string &why,
                            std::string &note) {
    if (choice.empty()) {
        if (host.gauge_count() > 1 && one_gauge_played)
            note = "note: " + holds_text(host) + "; the first is shown (--gauge NAME or --gauge N for another)";
        return host.select_gauge(0);
    }
    if (select_named_gauge(host, choice, why, note))
        return true;
    why = "--gauge " + choice + ": " + why;
    return false;
}

} // namespace gaugebench
