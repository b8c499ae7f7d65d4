// Script lines of fuzz steps.
#include "fuzz_step.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "variable_values.h"

namespace gaugebench {

namespace {

// The shortest decimal text that reads back as the same double.
std::string value_text(double value) {
    // NaN equals nothing, itself included, so the loop below could never match it; it gets its
    // word here.
    if (isnan(value))
        return "nan";
    if (isinf(value))
        return value > 0 ? "inf" : "-inf";
    char text[40];
    // Tries one digit more each time until the text reads back equal: 0.1 stops at one digit,
    // while 0.1 + 0.2 needs all 17 and gives 0.30000000000000004. Seventeen digits are enough for
    // any double, so the last try needs no check after it.
    for (int digits = 1; digits <= 17; ++digits) {
        snprintf(text, sizeof text, "%.*g", digits, value);
        if (strtod(text, nullptr) == value)
            break;
    }
    return text;
}

} // namespace

std::string script_line(const FuzzStep &step) {
    char text[96];
    if (step.kind == FuzzStep::click)
        snprintf(text, sizeof text, "click %d %d", step.x, step.y);
    else if (step.kind == FuzzStep::hold)
        snprintf(text, sizeof text, "hold %d %d %d", step.x, step.y, step.frames);
    else
        snprintf(text, sizeof text, "set 0x%X %s", unsigned(step.variable), value_text(step.value).c_str());
    return text;
}

std::string script_text(const std::vector<std::string> &comments, const std::vector<FuzzStep> &steps) {
    std::string text;
    for (const std::string &comment : comments)
        text += "# " + comment + "\n";
    for (const FuzzStep &step : steps)
        text += script_line(step) + "\n";
    return text;
}

} // namespace gaugebench

namespace gaugebench {

bool parse_script_line(const std::string &line, FuzzStep &step) {
    char word[8], first[40], second[40];
    // Three words is the least a step has. A hold has four, so this only makes sure of its first
    // three, and its numbers are read from the whole line below. The widths leave room for the
    // closing null in each buffer.
    if (sscanf(line.c_str(), "%7s %39s %39s", word, first, second) != 3)
        return false;
    std::string why;
    // Fields the new kind does not use go back to their defaults, also when the line then turns
    // out unreadable.
    step = FuzzStep{};
    if (std::string(word) == "set") {
        step.kind = FuzzStep::set;
        return parse_variable_id(first, step.variable, why) && parse_variable_value(second, step.value, why);
    }
    if (std::string(word) == "hold") {
        step.kind = FuzzStep::hold;
        return sscanf(line.c_str(), "hold %d %d %d", &step.x, &step.y, &step.frames) == 3;
    }
    step.kind = FuzzStep::click;
    return std::string(word) == "click" && sscanf(line.c_str(), "click %d %d", &step.x, &step.y) == 2;
}

} // namespace gaugebench
