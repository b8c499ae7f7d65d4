// What a fuzz session checks after each step besides the calls themselves (a
// call that faults, overruns, writes past its text buffer or calls a
// forbidden entry ends the session through the call guard): the bench's call
// rules (rules.h), which judge every call the step's frame made (what a
// callback returned or wrote, its time, the records compared before and
// after it). The record rules are check's: they read the records as loaded
// and do not change from one step to the next.
#pragma once

#include <optional>
#include <string>

#include "gauge_bench.h"

namespace gaugebench {

struct RuleFinding {
    std::string rule;  // "result-not-finite"
    bool error;        // else a warning
    std::string what;  // names the record first
};

// Turns the judging of calls on; before the first step.
void watch_calls_for_rules(bench::GaugeHost &host);

// The first call rule broken since the last check; with warnings false only
// errors count.
std::optional<RuleFinding> check_frame(bench::GaugeHost &host, bool warnings);

} // namespace gaugebench
