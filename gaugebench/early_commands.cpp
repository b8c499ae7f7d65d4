// check and run are being written; until then they say so.
#include <stdio.h>

#include "commands.h"

namespace gaugebench {

const char check_usage[] = "usage: gaugebench check MODULE.gau...\n(not built yet)\n";
const char run_usage[] = "usage: gaugebench run MODULE.gau SCRIPT\n(not built yet)\n";

int check_command(const Arguments &) {
    fputs("gaugebench: check is not built yet\n", stderr);
    return exit_usage;
}

int run_command(const Arguments &) {
    fputs("gaugebench: run is not built yet\n", stderr);
    return exit_usage;
}

} // namespace gaugebench
