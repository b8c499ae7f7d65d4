// One fuzz step and its frame.
#include "session_player.h"

#include "host_frame.h"
#include "press_repeat.h"

namespace gaugebench {

SessionPlayer::SessionPlayer(bench::GaugeHost &host, const Simulation &simulation, bool warnings)
    : host_(host), simulation_(simulation), warnings_(warnings) {
    watch_calls_for_rules(host);
}

std::optional<RuleFinding> SessionPlayer::play(const FuzzStep &step) {
    if (step.kind == FuzzStep::set) {
        values_[step.variable] = step.value;
    } else {
        // A press sends its event once, a held one as often as the host
        // repeats it over its frames, as run plays the script line.
        const bench::Hit hit = host_.hit_test(step.x, step.y);
        const uint32_t flags = hit.area >= 0 ? host_.mouse_areas()[size_t(hit.area)]->mouse_flags : 0;
        const int events = hit.event_id ? events_of_hold(flags, step.kind == FuzzStep::hold ? step.frames : 1) : 0;
        for (int i = 0; i < events; ++i)
            if (!simulation_.apply(hit.event_id, values_))
                break;
    }
    run_host_frame(host_, values_);
    return check_frame(host_, warnings_);
}

} // namespace gaugebench
