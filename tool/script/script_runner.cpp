// Playing a script: the variables the simulation keeps, the last click's
// event, and the callbacks' answers worked out afresh for every expect. After
// each set and each click one frame runs as the host runs it, so that a
// script meets the module as a live panel does, with or without an expect.
#include "script_runner.h"

#include <stdio.h>

#include "callback_answers.h"
#include "json_text.h"
#include "gauge_picture.h"
#include "host_frame.h"
#include "png_writer.h"
#include "tool_output.h"

namespace gaugebench {

namespace {

std::string event_text(uint32_t event) { return event ? id_text(event) : "none"; }

std::string variable_text(uint32_t variable) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", variable);
    return text;
}

// What an expect saw; empty if it passed.
std::string check_step(bench::GaugeHost &host, const VariableValues &values, uint32_t last_event,
                       const ScriptStep &step) {
    if (step.kind == ScriptStep::expect_event)
        return step.event == last_event ? ""
                                        : "expected event " + event_text(step.event) + ", saw " +
                                              event_text(last_event);
    const CallbackAnswers answers = run_callbacks(host, values);
    const bool text = step.kind == ScriptStep::expect_text;
    const std::string wanted = text ? json_string(step.text) : step.on ? "on" : "off";
    const std::string expected = text ? "expected text " + wanted + " on the readout of " +
                                            variable_text(step.variable)
                                      : "expected lamp " + variable_text(step.variable) + " " + wanted;
    // The first element of the expected kind whose first source reads the variable.
    const ElementKind *kind = element_kind_expected_as(text ? "text" : "lamp");
    for (const ElementAnswer &answer : answers.elements) {
        if (answer.kind != kind || answer.kind->variables(*answer.record).at(0) != step.variable)
            continue;
        const std::string seen = answer.kind->seen(answer);
        return seen == wanted ? "" : expected + ", saw " + seen;
    }
    return expected + ", saw no " + kind->word + " of that variable";
}

bool draw_step(bench::GaugeHost &host, const VariableValues &values, const ScriptStep &step,
               std::string &why) {
    const CallbackAnswers answers = run_callbacks(host, values);
    Picture picture;
    PictureCache cache;
    return compose_picture(host, answers, cache, picture, why) &&
           save_picture(picture, step.scale, step.text, why);
}

} // namespace

ScriptOutcome play_script(bench::GaugeHost &host, const Simulation &simulation,
                          const std::string &path, const std::vector<ScriptStep> &steps) {
    ScriptOutcome outcome;
    VariableValues values;
    uint32_t last_event = 0;
    for (const ScriptStep &step : steps) {
        const std::string where = path + ":" + std::to_string(step.line) + ": ";
        switch (step.kind) {
        case ScriptStep::set:
            values[step.variable] = step.value;
            run_host_frame(host, values);
            break;
        case ScriptStep::click:
            last_event = host.click(step.x, step.y).event_id;
            if (last_event && !simulation.apply(last_event, values))
                print_out("%sevent %s is not in the simulation table %s; nothing changed\n",
                          where.c_str(), id_text(last_event).c_str(), simulation.path().c_str());
            run_host_frame(host, values);
            break;
        case ScriptStep::draw: {
            std::string why;
            if (!draw_step(host, values, step, why)) {
                outcome.stopped = where + why;
                return outcome;
            }
            break;
        }
        default: {
            const std::string failure = check_step(host, values, last_event, step);
            if (failure.empty()) {
                ++outcome.passed;
            } else {
                ++outcome.failed;
                print_out("%s%s\n", where.c_str(), failure.c_str());
            }
        }
        }
    }
    return outcome;
}

} // namespace gaugebench
