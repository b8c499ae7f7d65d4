// One fuzz step and its frame.
#include "session_player.h"

#include "host_frame.h"
#include "module_resources.h"
#include "press_repeat.h"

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
    if (std::optional<RuleFinding> found = check_frame(host_, warnings_))
        return found;
    return warnings_ ? resources_growing(host_) : std::nullopt;
}

} // namespace gaugebench
