// One fuzz step and its frame.
#include "session_player.h"

#include "module_resources.h"
#include "step_player.h"

namespace gaugebench {

namespace {

// A fuzz session runs thousands of steps a second: what takes milliseconds
// to count is counted every 256 steps.
constexpr unsigned fuzz_rest_count_frames = 256;

// Growth is judged every 16 frames of the module's stay in this process.
std::optional<RuleFinding> resources_growing(const bench::GaugeHost &host) {
    const ModuleResources &ledger = module_resources(host);
    if (ledger.frames() % 16 != 0)
        return std::nullopt;
    for (const bench::Finding &f : ledger.growth())
        return RuleFinding{f.rule->id, false, f.what};
    return std::nullopt;
}

} // namespace

SessionPlayer::SessionPlayer(bench::GaugeHost &host, const Simulation &simulation, bool warnings)
    : host_(host), simulation_(simulation), warnings_(warnings) {
    watch_calls_for_rules(host);
    module_resources(host).count_rest_every(fuzz_rest_count_frames);
}

std::optional<RuleFinding> SessionPlayer::play(const SessionStep &step) {
    // An event the table has no rule for changes nothing, as in run.
    play_step(host_, simulation_, values_, step);
    if (std::optional<RuleFinding> found = check_frame(host_, warnings_))
        return found;
    return warnings_ ? resources_growing(host_) : std::nullopt;
}

} // namespace gaugebench
