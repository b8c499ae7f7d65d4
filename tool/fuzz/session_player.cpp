// One fuzz step and its frame.
#include "session_player.h"

#include "host_frame.h"

namespace gaugebench {

SessionPlayer::SessionPlayer(bench::GaugeHost &host, const Simulation &simulation, bool warnings)
    : host_(host), simulation_(simulation), warnings_(warnings) {
    watch_calls_for_rules(host);
}

std::optional<RuleFinding> SessionPlayer::play(const FuzzStep &step) {
    if (step.kind == FuzzStep::set) {
        values_[step.variable] = step.value;
    } else {
        const uint32_t event = host_.click(step.x, step.y).event_id;
        if (event)
            simulation_.apply(event, values_);
    }
    run_host_frame(host_, values_);
    return check_frame(host_, warnings_);
}

} // namespace gaugebench
