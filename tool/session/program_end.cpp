#include "program_end.h"

#include <stdio.h>

#include "child_protocol.h"
#include "gauge_bench.h"
#include "module_output.h"

namespace gaugebench {

void finish_program(int code) {
    fflush(stdout);
    fflush(stderr);
    // In a child, what that flush wrote for module code (a line it printed
    // into the C run-time's buffers) is kept before the process ends, and
    // with it the output drain, which could otherwise end holding it.
    catch_up_with_module_output();
    finish_child(code);
    if (bench::modules_stay_loaded())
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
}

} // namespace gaugebench
