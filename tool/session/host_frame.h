// One frame as the host runs it between two ticks: update, generate and
// draw, then every element's callback with the variables as they stand.
// What a scripted session and a fuzz session run after each step, so that
// both meet the module as a live panel does.
#pragma once

#include "callback_answers.h"
#include "gauge_bench.h"
#include "variable_values.h"

namespace gaugebench {

// The host must be loaded and installed. A call that does not return ends
// the run with its report (call_guard.h). What the frame adds to the
// process's resources goes into the module's ledger (module_resources.h).
CallbackAnswers run_host_frame(bench::GaugeHost &host, const VariableValues &values);

// `frames` frames one after another, with nothing of the tool's between
// them: the ledger counts before the first and after the last.
void run_host_frames(bench::GaugeHost &host, const VariableValues &values, unsigned frames);

} // namespace gaugebench
