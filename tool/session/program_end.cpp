#include "program_end.h"

#include <stdio.h>

#include "child_protocol.h"
#include "gauge_bench.h"

namespace gaugebench {

void finish_program(int code) {
    fflush(stdout);
    fflush(stderr);
    finish_child(code);
    if (bench::modules_stay_loaded())
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
}

} // namespace gaugebench
