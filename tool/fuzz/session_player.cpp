// One fuzz step and its frame.
#include "session_player.h"

#include "step_player.h"

namespace gaugebench {

SessionPlayer::SessionPlayer(bench::GaugeHost &host, const Simulation &simulation, bool warnings)
    : host_(host), simulation_(simulation), warnings_(warnings) {
    watch_calls_for_rules(host);
}

std::optional<RuleFinding> SessionPlayer::play(const SessionStep &step) {
    // An event the table has no rule for changes nothing, as in run.
    play_step(host_, simulation_, values_, step);
    return check_frame(host_, warnings_);
}

} // namespace gaugebench
