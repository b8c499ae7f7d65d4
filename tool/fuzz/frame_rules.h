// What a fuzz session checks of each frame besides the calls themselves (a
// call that faults, overruns or calls a forbidden entry ends the session
// through the call guard): what the callbacks answered, by rules with an id
// and a level. The one place fuzz asks the rules; it names what it finds by
// the rule's id.
#pragma once

#include <optional>
#include <string>

#include "callback_answers.h"
#include "gauge_bench.h"

namespace gaugebench {

struct RuleFinding {
    std::string rule;  // "lamp-index-not-finite"
    bool error;        // else a warning
    std::string what;  // "element 1 (child 1 of the root): its callback returned nan"
};

// The first rule the frame's answers break; with warnings false only errors count.
std::optional<RuleFinding> check_frame(bench::GaugeHost &host, const CallbackAnswers &answers,
                                       bool warnings);

} // namespace gaugebench
