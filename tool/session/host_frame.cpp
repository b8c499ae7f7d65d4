// One frame of the host's loop, without a picture.
#include "host_frame.h"

namespace gaugebench {

CallbackAnswers run_host_frame(bench::GaugeHost &host, const VariableValues &values) {
    host.update();
    host.generate(0);
    host.draw();
    return run_callbacks(host, values);
}

} // namespace gaugebench
