// The values a fuzz session tries and the steps it draws: clicks inside the
// module's areas mostly, outside them too; values on every variable the
// elements read, from the simulation's grid, the readouts' edges and the
// values that formatters get wrong (0, +-1, large, negative, not-a-number,
// the infinities, tiny).
#include "session_plan.h"

#include <math.h>

#include <algorithm>

#include "element_kinds.h"

namespace gaugebench {

namespace {

void add_variable(SessionPlan &plan, uint32_t variable) {
    if (variable != 0 && std::find(plan.variables.begin(), plan.variables.end(), variable) == plan.variables.end()) {
        plan.variables.push_back(variable);
        plan.values.push_back({0.0, 1.0, -1.0, 0.5, 1e9, -1e9, 1e300, -123.75, NAN, INFINITY,
                               -INFINITY, 1e-300, 4294967296.0});
    }
}

std::vector<double> &values_of(SessionPlan &plan, uint32_t variable) {
    const size_t at = size_t(std::find(plan.variables.begin(), plan.variables.end(), variable) -
                             plan.variables.begin());
    return plan.values.at(at);
}

// A readout of n characters shows up to 10^n - 1: its edges, and past them.
void add_readout_edges(std::vector<double> &values, unsigned char_count) {
    const double top = pow(10.0, double(std::min(char_count, 18u)));
    for (double v : {top - 1, top, -(top / 10 - 1), -top})
        values.push_back(v);
}

// A simulation rule's grid: its limits, one step inside and outside them.
void add_rule_grid(std::vector<double> &values, const SimulationRule &rule) {
    if (rule.toggle)
        return;
    const double scale = double(rule.scale);
    for (long long v : {rule.low, rule.high, rule.low + rule.step, rule.high - rule.step,
                        rule.low - rule.step, rule.high + rule.step})
        values.push_back(double(v) / scale);
}

} // namespace

SessionPlan plan_session(const bench::GaugeHost &host, const Simulation &simulation) {
    SessionPlan plan;
    plan.width = int(host.gauge_size().cx);
    plan.height = int(host.gauge_size().cy);
    for (const bench::TreeElement &element : host.elements()) {
        const KindRow *kind = element_kind(element.header->kind);
        if (kind)
            for (uint32_t variable : kind->variables(*element.header))
                add_variable(plan, variable);
    }
    for (const bench::Readout &readout : host.readouts())
        if (readout.variable != 0)
            add_readout_edges(values_of(plan, readout.variable), readout.record->char_count);
    for (size_t i = 0; i < host.mouse_areas().size(); ++i) {
        const MouseArea &area = *host.mouse_areas()[i];
        if (area.kind != mouse_child)
            continue;
        const Box box = host.absolute_box(i);
        if (box.width > 0 && box.height > 0)
            plan.areas.push_back(box);
        const SimulationRule *rule = area.event_id ? simulation.rule_for(area.event_id) : nullptr;
        if (rule && std::find(plan.variables.begin(), plan.variables.end(), rule->variable) != plan.variables.end())
            add_rule_grid(values_of(plan, rule->variable), *rule);
    }
    return plan;
}

uint64_t StepSource::bits() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Half presses, half values; nine presses in ten inside an area, one in four
// held for 2 to 36 frames; one value in four anywhere in -1000..1000, the
// others from the variable's list.
SessionStep StepSource::next(const SessionPlan &plan) {
    SessionStep step;
    const bool click = plan.variables.empty() || (below(2) == 0 && plan.width > 0);
    if (click) {
        step.kind = SessionStep::click;
        if (!plan.areas.empty() && below(10) != 0) {
            const Box &box = plan.areas[size_t(below(int(plan.areas.size())))];
            step.x = box.x + below(box.width);
            step.y = box.y + below(box.height);
        } else {
            step.x = below(plan.width + 20) - 10;
            step.y = below(plan.height + 20) - 10;
        }
        if (below(4) == 0) {  // one press in four held, up to 2 s of frames
            step.kind = SessionStep::hold;
            step.frames = 2 + below(35);
        }
        return step;
    }
    const size_t v = size_t(below(int(plan.variables.size())));
    step.variable = plan.variables[v];
    const std::vector<double> &values = plan.values[v];
    step.value = below(4) == 0 ? double(below(2001) - 1000) : values[size_t(below(int(values.size())))];
    return step;
}

} // namespace gaugebench
