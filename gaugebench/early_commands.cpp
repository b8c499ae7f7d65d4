// run is being written; until then it says so.
#include <stdio.h>

#include "commands.h"

namespace gaugebench {

const char run_usage[] = "usage: gaugebench run MODULE.gau SCRIPT\n(not built yet)\n";

int run_command(const Arguments &) {
    fputs("gaugebench: run is not built yet\n", stderr);
    return exit_usage;
}

} // namespace gaugebench
