// One frame of the host's loop, without a picture.
#include "host_frame.h"

#include "module_resources.h"
#include "module_session.h"

namespace gaugebench {

namespace {

CallbackAnswers frame_uncounted(bench::GaugeHost &host, const VariableValues &values) {
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
    or_end_run(host, host.draw());
    return run_callbacks(host, values);
}

} // namespace

// The ledger's two counts stand directly around the frame, so what the caller does with the
// answers afterwards, such as composing a picture, falls outside them.
CallbackAnswers run_host_frame(bench::GaugeHost &host, const VariableValues &values) {
    ModuleResources &resources = module_resources(host);
    resources.before_frames();
    CallbackAnswers answers = frame_uncounted(host, values);
    resources.after_frames(1);
    return answers;
}

void run_host_frames(bench::GaugeHost &host, const VariableValues &values, unsigned frames) {
    ModuleResources &resources = module_resources(host);
    resources.before_frames();
    for (unsigned frame = 0; frame < frames; ++frame)
        frame_uncounted(host, values);
    // The whole batch is one entry in the ledger. `true` has the slow counts taken now, whatever
    // stride the ledger was given.
    resources.after_frames(frames, true);
}

} // namespace gaugebench
