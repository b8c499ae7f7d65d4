/*
 * Turns a press into its hit, cursor and event count, applies a set or press to the shared
 * variable values, and then runs one host frame so that the module sees the new values.
 */
#include "step_player.h"

#include "host_frame.h"
#include "press_repeat.h"

namespace gaugebench {

Press press_gauge(bench::GaugeHost &host, int x, int y, int frames) {
    const bench::Hit hit = host.hit_test(x, y);
    Press press{hit.event_id, hit.help_id, -1, 0};
    uint32_t flags = 0;
    if (hit.area >= 0) {
        const MouseArea &area = *host.mouse_areas()[size_t(hit.area)];
        press.cursor = area.cursor;
        flags = area.mouse_flags;
    }
    // A spot without an event sends nothing, however long the hold.
    press.events = hit.event_id ? events_of_hold(flags, frames) : 0;
    return press;
}

Press play_step(bench::GaugeHost &host, const Simulation &simulation, VariableValues &values,
                const SessionStep &step, const std::function<void(uint32_t event)> &unknown_event) {
    Press press;
    if (step.kind == SessionStep::set) {
        values[step.variable] = step.value;
    } else if (step.kind == SessionStep::click || step.kind == SessionStep::hold) {
        press = press_gauge(host, step.x, step.y, step.kind == SessionStep::hold ? step.frames : 1);
        for (int i = 0; i < press.events; ++i)
            if (!simulation.apply(press.event, values)) {
                // The table does not change during a press, so further repeats would fail too; the
                // event is reported once and the frame still runs.
                if (unknown_event)
                    unknown_event(press.event);
                break;
            }
    } else {
        // Other kinds of step return the empty press and run no frame.
        return press;
    }
    run_host_frame(host, values);
    return press;
}

} // namespace gaugebench
