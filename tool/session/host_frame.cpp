// One frame of the host's loop, without a picture.
#include "host_frame.h"

#include "module_session.h"

namespace gaugebench {

CallbackAnswers run_host_frame(bench::GaugeHost &host, const VariableValues &values) {
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
    or_end_run(host, host.draw());
    return run_callbacks(host, values);
}

} // namespace gaugebench
