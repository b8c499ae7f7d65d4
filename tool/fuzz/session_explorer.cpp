// Sessions one after another, the progress line on a console.
#include "session_explorer.h"

#include <stdio.h>

#include <memory>

#include "gauge_bench.h"
#include "script_writer.h"
#include "module_session.h"
#include "session_plan.h"
#include "session_player.h"
#include "tool_output.h"

namespace gaugebench {

const char session_prefix[] = "# session ";

namespace {

void write_line(HANDLE log, const std::string &line) {
    DWORD written = 0;
    WriteFile(log, line.data(), DWORD(line.size()), &written, nullptr);
}

} // namespace

std::string session_line(long long session, long long steps_before) {
    char text[80];
    snprintf(text, sizeof text, "%s%lld, after %lld steps\n", session_prefix, session, steps_before);
    return text;
}

namespace {

// The log holds the current session only.
void restart_log(HANDLE log) {
    SetFilePointer(log, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(log);
}

} // namespace

ExploreOutcome explore_sessions(const std::string &module, const Simulation &simulation, bool warnings,
                                const ExploreLimits &limits, const ExploreStart &start, HANDLE log) {
    ExploreOutcome outcome;
    outcome.sessions = start.sessions;
    outcome.played = start.played;
    StepSource source = start.sessions == 0 ? StepSource(limits.seed) : StepSource(StepSource::LeftAt{start.generator});
    DWORD mode = 0;
    const bool progress = GetConsoleMode(tool_err_handle(), &mode);
    const DWORD started = GetTickCount();
    DWORD shown = started;
    bool out_of_time = false;
    while (!out_of_time && !outcome.finding && (limits.steps == 0 || outcome.played < limits.steps)) {
        {
            auto host = std::make_unique<bench::GaugeHost>();
            if (!open_module(*host, module, outcome.why))
                return outcome;
            start_gauge_or_end_run(*host);
            const SessionPlan plan = plan_session(*host, simulation);
            SessionPlayer player(*host, simulation, warnings);
            restart_log(log);
            ++outcome.sessions;
            write_line(log, session_line(outcome.sessions, outcome.played));
            for (long long step_number = 0; step_number < steps_per_session; ++step_number) {
                if (limits.steps != 0 && outcome.played >= limits.steps)
                    break;
                const SessionStep step = source.next(plan);
                write_line(log, script_line(step) + "\n");
                ++outcome.played;
                if ((outcome.finding = player.play(step)))
                    break;
                // The clock after every step, so that a slow module overruns the
                // time by one step's frame at most.
                const DWORD now = GetTickCount();
                if (limits.milliseconds != 0 && now - started >= limits.milliseconds) {
                    out_of_time = true;
                    break;
                }
                if (progress && now - shown >= 500) {
                    shown = now;
                    print_err("\rfuzz: %lld steps, %.0f a second, 0 findings", outcome.played,
                              double(outcome.played - start.played) * 1000.0 / double(now - started));
                }
            }
            if (!outcome.finding)
                stop_gauge_or_end_run(*host);
        }  // the host gone: the module unloaded
        if (!outcome.finding && bench::modules_stay_loaded()) {
            // The next load would be the one this session left.
            outcome.stayed_loaded = true;
            outcome.generator = source.state();
            break;
        }
    }
    if (progress)
        write_err("\r                                                            \r");
    return outcome;
}

} // namespace gaugebench
