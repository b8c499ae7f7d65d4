// The explore run of a fuzz child: sessions drawn from the seed, each on the
// module freshly loaded and installed (a kill and reinstall every
// steps_per_session steps), until the limits or the first finding. Each
// step's script line goes to the step log before the step is played; the log
// starts again with each session, so that what it holds when the child ends
// is the session that met the finding, replayable from a fresh load.
//
// A module that stays loaded after its unload (one that pinned itself)
// would meet its next session as the last one left it: the child ends after
// that session's unload instead, saying where the seed's steps stand, and
// the tool's next child goes on from there on a fresh load.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "frame_rules.h"
#include "simulation.h"

namespace gaugebench {

constexpr long long steps_per_session = 4096;

struct ExploreLimits {
    unsigned long long seed = 0;
    long long steps = 0;       // 0: no limit; counts the steps of earlier children too
    DWORD milliseconds = 0;    // 0: no limit; else looked at after every step
};

// Where an earlier child of the same run left off; sessions 0: at the start.
struct ExploreStart {
    long long sessions = 0, played = 0;
    unsigned long long generator = 0;  // StepSource::state() after those steps
};

struct ExploreOutcome {
    long long played = 0;   // steps of every session, the earlier children's too
    long long sessions = 0;
    std::optional<RuleFinding> finding;
    std::string why;        // the module broke the format at a reload
    bool stayed_loaded = false;  // ended after a session because the module did not unload
    unsigned long long generator = 0;  // where the steps stand then
};

// The log's first line for each session: "# session 3, after 8192 steps".
extern const char session_prefix[];
std::string session_line(long long session, long long steps_before);

// `log` is a file the child writes its step lines to, from its start.
ExploreOutcome explore_sessions(const std::string &module, const Simulation &simulation, bool warnings,
                                const ExploreLimits &limits, const ExploreStart &start, HANDLE log);

} // namespace gaugebench
