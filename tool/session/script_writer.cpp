#include "script_writer.h"

#include <math.h>
#include <string.h>

#include "number_text.h"
#include "text_format.h"

namespace gaugebench {

namespace {

// A word as the reader splits it back: in double quotes, with \" and \\,
// if it is empty or holds a space, a quote, a backslash or a '#'.
std::string script_word(const std::string &word) {
    if (!word.empty() && word.find_first_of(" \t\r\"\\#") == std::string::npos)
        return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string id_or_none(uint32_t id) { return id ? hex(id) : "none"; }

} // namespace

bool SessionStep::same_as(const SessionStep &o) const {
    const bool same_value = value == o.value || (isnan(value) && isnan(o.value));
    return kind == o.kind && variable == o.variable && same_value && x == o.x && y == o.y &&
           frames == o.frames && id == o.id && cursor == o.cursor && element == o.element &&
           wanted == o.wanted && file == o.file && scale == o.scale && gauge == o.gauge;
}

std::string script_line(const SessionStep &step) {
    const std::string at = std::to_string(step.x) + " " + std::to_string(step.y);
    switch (step.kind) {
    case SessionStep::set:
        return "set " + hex(step.variable) + " " + number_text(step.value);
    case SessionStep::click:
        return "click " + at;
    case SessionStep::hold:
        return "hold " + at + " " + std::to_string(step.frames);
    case SessionStep::expect_event:
        return "expect event " + id_or_none(step.id);
    case SessionStep::expect_help:
        return "expect help " + id_or_none(step.id);
    case SessionStep::expect_cursor:
        return "expect cursor " + std::to_string(step.cursor);
    case SessionStep::expect_element:
        // The wanted answer is kept in the form the element's row shows it,
        // which its row reads back (a readout's text as a quoted literal).
        return std::string("expect ") + step.element->expect + " " + hex(step.variable) + " " + step.wanted;
    case SessionStep::expect_picture:
        return "expect picture " + script_word(step.file);
    case SessionStep::draw:
        return "draw " + script_word(step.file) +
               (step.scale != 1 ? " --scale " + std::to_string(step.scale) : std::string());
    case SessionStep::switch_gauge:
        return "gauge " + script_word(step.gauge);
    case SessionStep::use_simulation:
        return "simulation " + script_word(step.file);
    }
    return "";
}

std::string script_text(const std::vector<std::string> &comments, const std::vector<SessionStep> &steps) {
    std::string text;
    for (const std::string &comment : comments)
        text += "# " + comment + "\n";
    for (const SessionStep &step : steps)
        text += script_line(step) + "\n";
    return text;
}

} // namespace gaugebench
