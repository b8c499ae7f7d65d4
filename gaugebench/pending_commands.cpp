// Placeholders that keep the program linking until the drawing part lands:
// "draw" and "view" say they are not built yet, and the picture routines say
// why they cannot draw. The file that brings the real ones removes this one.
#include <stdio.h>

#include "commands.h"
#include "picture.h"

namespace gaugebench {

const char draw_usage[] = "usage: gaugebench draw MODULE.gau [VAR=VALUE ...] [--scale N] -o OUT.png\n"
                          "(not built yet)\n";
const char view_usage[] = "usage: gaugebench view MODULE.gau\n(not built yet)\n";

int draw_command(const Arguments &) {
    fputs("gaugebench: draw is not built yet\n", stderr);
    return exit_usage;
}

int view_command(const Arguments &) {
    fputs("gaugebench: view is not built yet\n", stderr);
    return exit_usage;
}

bool compose_frame(const bench::GaugeHost &, const FrameState &, Picture &, std::string &why) {
    why = "drawing is not built yet";
    return false;
}

Picture enlarged(const Picture &picture, int) { return picture; }

bool write_png(const Picture &, const std::string &, std::string &why) {
    why = "drawing is not built yet";
    return false;
}

} // namespace gaugebench
