// gaugebench draw: one frame of a panel, as the host draws it, into a PNG file.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "commands.h"
#include "device_names.h"
#include "callback_answers.h"
#include "element_kinds.h"
#include "gauge_bench.h"
#include "gauge_request.h"
#include "json_text.h"
#include "module_session.h"
#include "panel_layout.h"
#include "live_gauge.h"
#include "panel_scene.h"
#include "png_writer.h"
#include "gauge_picture.h"
#include "tool_output.h"
#include "usage_error.h"
#include "module_file_check.h"
#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

const char draw_usage[] =
    "usage: gaugebench draw MODULE.gau [VAR=VALUE ...] [--scale N] -o OUT.png\n"
    "       gaugebench draw --panel PANEL.CFG [--gauges DIR ...] [VAR=VALUE ...] [--scale N] -o OUT.png\n"
    "\n"
    "Draws one frame of the gauge as the host would: the life cycle up to draw,\n"
    "each VALUE written into every source of variable VAR (every other variable\n"
    "is 0), each element's callback called, then the background, the lit lamps\n"
    "and the readouts' texts. VAR is hex (0x6A) or decimal (106); VALUE is any\n"
    "number, also nan and inf. --scale N enlarges by whole pixels (default 1).\n"
    "With --panel, the first window section of the panel file that names a gauge\n"
    "or a background is drawn: its file= bitmap (none: black) with each gauge at\n"
    "its place (gaugeNN=NAME, X, Y[, WIDTH[, HEIGHT]]), at its own size, scaled to\n"
    "WIDTH keeping its shape, or to WIDTH x HEIGHT; modules are looked for in the\n"
    "file's folder, then in each --gauges DIR in the order given. A module placed\n"
    "on several lines is one gauge, shown at each place. A gauge that cannot be\n"
    "shown is named with its line and drawn as a labelled outline where its line\n"
    "gives its size; exit code 2 then. -o names the picture file, not a folder.\n";

namespace {

struct DrawRequest : GaugeRequest {
    std::string module; // the one module file, unless a panel is drawn
    std::string output;
};

// False with why for a bad command line.
bool parse_request(const Arguments &args, DrawRequest &request, std::string &why) {
    const std::vector<CommandOption> own = {{"-o", "a picture file", keep_value(request.output)}};
    if (!read_gauge_request(args, own, "a module", request, why))
        return false;
    if (request.modules.size() > 1)
        why = "one module file at a time, not also " + request.modules[1];
    else if (request.output.empty())
        why = "no output file given (-o OUT.png)";
    else {
        request.module = request.modules.empty() ? "" : request.modules[0];
        return true;
    }
    return false;
}

// A variable given on the line that no element of the gauge reads changes
// nothing in the picture: most often a mistyped number. Noted, not refused.
void note_unread_variables(const bench::GaugeHost &host, const DrawRequest &request) {
    std::vector<uint32_t> read;
    for (const bench::TreeElement &element : host.elements())
        if (const KindRow *kind = element_kind(element.header->kind)) {
            const std::vector<uint32_t> sources = kind->variables(*element.header);
            read.insert(read.end(), sources.begin(), sources.end());
        }
    for (const auto &[id, value] : request.values)
        if (std::find(read.begin(), read.end(), id) == read.end())
            print_err("note: no element of %s reads variable %s; its value changes nothing\n",
                      request.module.c_str(), id_text(id).c_str());
}

// The host's calls up to its first drawn frame: start_gauge_or_end_run's, then draw.
void run_up_to_draw_or_end_run(bench::GaugeHost &host) {
    start_gauge_or_end_run(host);
    or_end_run(host, host.draw());
}

int write_picture(const Picture &picture, const DrawRequest &request) {
    std::string why;
    if (!save_picture(picture, request.scale, request.output, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    print_out("%s: %d x %d pixels\n", request.output.c_str(), picture.width * request.scale,
              picture.height * request.scale);
    return exit_ok;
}

// A panel window: each gauge's frame as view shows it, on the background.
// Lines that cannot be used are reported with their line numbers; the rest
// is still drawn, and the exit code is then 2.
int draw_panel(const DrawRequest &request) {
    PanelLayout layout;
    std::string why;
    if (!read_panel_layout(request.panel, request.gauges_dirs, layout, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    std::vector<PanelProblem> problems = layout.problems;
    const PanelWindow *chosen = nullptr;
    for (const PanelWindow &window : layout.windows)
        if (!chosen && window.shows_something())
            chosen = &window;
    if (!chosen) {
        for (const std::string &problem : in_file_order(problems))
            write_err(problem + "\n");
        print_err("%s: no window section names a gauge or a background\n", request.panel.c_str());
        return exit_usage;
    }
    LocalGauges gauges(request.values);
    PanelScene scene(gauges);
    scene.open_window(*chosen, problems);
    gauges.next_frame();
    scene.compose();
    const Picture picture = scene.picture();
    gauges.close();
    for (const std::string &problem : in_file_order(problems))
        write_err(problem + "\n");
    const int written = write_picture(picture, request);
    return written != exit_ok ? written : problems.empty() ? exit_ok : exit_usage;
}

} // namespace

int draw_command(const Arguments &args) {
    DrawRequest request;
    std::string why;
    if (!parse_request(args, request, why))
        return usage_error("draw", why);
    if (!output_file_name_fits(request.output, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    if (!request.panel.empty())
        return draw_panel(request);
    if (!check_module_path(request.module, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    bench::GaugeHost host;
    if (!open_module(host, request.module, why)) {
        print_err("%s: %s\n", request.module.c_str(), why.c_str());
        return exit_check_failed;
    }
    note_unread_variables(host, request);
    run_up_to_draw_or_end_run(host);
    const CallbackAnswers answers = run_callbacks(host, request.values);
    Picture picture;
    PictureCache cache;
    if (!compose_picture(host, answers, cache, picture, why)) {
        print_err("%s: %s\n", request.module.c_str(), why.c_str());
        return exit_check_failed;
    }
    stop_gauge_or_end_run(host);
    return write_picture(picture, request);
}

} // namespace gaugebench
