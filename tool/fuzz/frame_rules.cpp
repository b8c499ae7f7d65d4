// The call rules' findings taken after each frame.
#include "frame_rules.h"

#include "rules.h"

namespace gaugebench {

// Narrows the bench's findings on a frame's calls to the first one that counts, or nothing when
// none does.
void watch_calls_for_rules(bench::GaugeHost &host) { host.watch_calls(true); }

std::optional<RuleFinding> check_frame(bench::GaugeHost &host, bool warnings) {
    for (const bench::Finding &found : host.take_call_findings()) {
        const bool error = found.rule->level == bench::RuleLevel::error;
        // With warnings false, a warning listed ahead of an error is passed over, so the error is
        // still returned.
        if (error || warnings)
            return RuleFinding{found.rule->id, error, found.what};
    }
    return std::nullopt;
}

} // namespace gaugebench
