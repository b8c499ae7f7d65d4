// gaugebench view: the panel live in a window.
#include <stdio.h>

#include "commands.h"

namespace gaugebench {

const char view_usage[] = "usage: gaugebench view MODULE.gau\n(not built yet)\n";

int view_command(const Arguments &) {
    fputs("gaugebench: view is not built yet\n", stderr);
    return exit_usage;
}

} // namespace gaugebench
