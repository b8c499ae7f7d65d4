#include "gauge_request.h"

#include "gauge_choice.h"
#include "picture.h"

namespace gaugebench {

bool read_gauge_request(const Arguments &args, std::vector<CommandOption> own, const char *modules_word,
                        GaugeRequest &request, std::string &why) {
    CommandSyntax syntax{std::move(own)};
    syntax.options.push_back({"--panel", "a panel file", keep_value(request.panel)});
    syntax.options.push_back({"--gauges", "a folder", add_value(request.gauges_dirs)});
    syntax.options.push_back({"--scale", "a whole number from 1 to " + std::to_string(largest_scale),
                              [&](const std::string &value) {
                                  return parse_whole_number(value, 1, largest_scale, request.scale);
                              }});
    std::vector<std::string> plain;
    if (!read_command_line(syntax, args, plain, why))
        return false;
    for (const std::string &arg : plain) {
        if (arg.find('=') == std::string::npos) {
            request.modules.push_back(arg);
            continue;
        }
        uint32_t id = 0;
        double value = 0;
        if (!parse_assignment(arg, id, value, why))
            return false;
        request.values[id] = value;
    }
    if (request.panel.empty() == request.modules.empty()) {
        why = request.panel.empty() ? "no module file given"
                                    : std::string("give either ") + modules_word + " or --panel";
        return false;
    }
    if (!request.gauges_dirs.empty() && request.panel.empty()) {
        why = "--gauges goes with --panel";
        return false;
    }
    if (!request.panel.empty() && !chosen_gauge().empty()) {
        why = panel_gauge_choice_text();
        return false;
    }
    return true;
}

} // namespace gaugebench
