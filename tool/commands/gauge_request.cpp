#include "gauge_request.h"

#include "picture.h"

namespace gaugebench {

namespace {

bool is_option(const std::string &arg) {
    return arg.size() > 1 && arg[0] == '-' && arg.find('=') == std::string::npos;
}

// The value of a shared option, or of one of the command's own.
bool take_value(const std::string &option, const std::string &value, std::span<const CommandOption> own,
                GaugeRequest &request, std::string &why) {
    if (option == "--panel")
        request.panel = value;
    else if (option == "--gauges")
        request.gauges_dirs.push_back(value);
    else if (option == "--scale") {
        if (!parse_whole_number(value, 1, largest_scale, request.scale)) {
            why = scale_range_text() + ", not \"" + value + "\"";
            return false;
        }
    } else {
        for (const CommandOption &o : own)
            if (option == o.name)
                return o.take(value, why);
    }
    return true;
}

bool takes_value(const std::string &arg, std::span<const CommandOption> own) {
    if (arg == "--panel" || arg == "--gauges" || arg == "--scale")
        return true;
    for (const CommandOption &o : own)
        if (arg == o.name)
            return !o.is_switch;
    return false;
}

const CommandOption *own_switch(const std::string &arg, std::span<const CommandOption> own) {
    for (const CommandOption &o : own)
        if (arg == o.name && o.is_switch)
            return &o;
    return nullptr;
}

} // namespace

bool read_gauge_request(const Arguments &args, std::span<const CommandOption> own,
                        const char *modules_word, GaugeRequest &request, std::string &why) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (takes_value(arg, own)) {
            if (i + 1 >= args.size()) {
                why = arg + " needs a value";
                return false;
            }
            if (!take_value(arg, args[++i], own, request, why))
                return false;
        } else if (const CommandOption *flag = own_switch(arg, own)) {
            if (!flag->take("", why))
                return false;
        } else if (is_option(arg)) {
            why = "unknown option " + arg;
            return false;
        } else if (arg.find('=') != std::string::npos) {
            uint32_t id = 0;
            double value = 0;
            if (!parse_assignment(arg, id, value, why))
                return false;
            request.values[id] = value;
        } else {
            request.modules.push_back(arg);
        }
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
    return true;
}

} // namespace gaugebench
