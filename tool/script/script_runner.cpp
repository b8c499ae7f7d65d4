// Playing a script: the variables the simulation keeps, the last click's
// event, and the callbacks' answers worked out afresh for every expect.
#include "script_runner.h"

#include <stdio.h>

#include "callback_answers.h"
#include "json_text.h"
#include "gauge_picture.h"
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
    if (step.kind == ScriptStep::expect_text) {
        const std::string expected = "expected text " + json_string(step.text) +
                                     " on the readout of " + variable_text(step.variable);
        for (const ReadoutAnswer &readout : answers.readouts)
            if (readout.record->sources[0].id == step.variable)
                return readout.text == step.text ? "" : expected + ", saw " + json_string(readout.text);
        return expected + ", saw no readout of that variable";
    }
    const std::string expected = "expected lamp " + variable_text(step.variable) +
                                 (step.on ? " on" : " off");
    for (const LampAnswer &lamp : answers.lamps)
        if (lamp.record->source.id == step.variable)
            return lamp.shown == step.on ? "" : expected + ", saw " + (lamp.shown ? "on" : "off");
    return expected + ", saw no lamp of that variable";
}

bool draw_step(bench::GaugeHost &host, const VariableValues &values, const ScriptStep &step,
               std::string &why) {
    const CallbackAnswers answers = run_callbacks(host, values);
    Picture picture;
    return compose_picture(host, answers, picture, why) &&
           write_png(step.scale > 1 ? enlarged(picture, step.scale) : picture, step.text, why);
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
            break;
        case ScriptStep::click:
            last_event = host.click(step.x, step.y).event_id;
            if (last_event && !simulation.apply(last_event, values))
                print_out("%sevent %s is not in the simulation table %s; nothing changed\n",
                          where.c_str(), id_text(last_event).c_str(), simulation.path().c_str());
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
