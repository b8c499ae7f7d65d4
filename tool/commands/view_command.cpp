// gaugebench view: each module, or each window of a panel file, live in a
// window of its own until the user ends it.
#include <windows.h>

#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>

#include "commands.h"
#include "panel_layout.h"
#include "panel_scene.h"
#include "tool_output.h"
#include "usage_error.h"
#include "module_file_check.h"
#include "user_files.h"
#include "variable_values.h"
#include "view_window.h"

namespace gaugebench {

const char view_usage[] =
    "usage: gaugebench view MODULE.gau... [--scale N] [VAR=VALUE ...]\n"
    "       gaugebench view --panel PANEL.CFG [--gauges DIR ...] [--scale N] [VAR=VALUE ...]\n"
    "\n"
    "Opens a window per module (or per window section of the panel file, titled\n"
    "as its [Window Titles] section says, laid out as draw --panel lays it out)\n"
    "that runs the gauge as the host would, 18 frames a second, at --scale (default\n"
    "2). A click on a button or mark sends its event into the stand-in\n"
    "simulation; holding a decrease or increase mark repeats it. The status line\n"
    "shows the help id and event under the mouse and the panel's variables.\n"
    "F2 saves the picture as a PNG in the current folder; Esc, Alt+F4 or the\n"
    "close button end the program. --stats S prints the frame count, GDI and\n"
    "USER objects and memory every S seconds.\n";

namespace {

struct ViewRequest {
    std::vector<std::string> modules;
    std::string panel;
    std::vector<std::string> gauges_dirs;  // searched in turn after the panel's folder
    VariableValues values;
    int scale = 2;
    int stats_seconds = 0;
};

int usage_error(const std::string &why) {
    return gaugebench::usage_error("view", why);
}

bool parse_request(const Arguments &args, ViewRequest &request, std::string &why) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--scale" || arg == "--panel" || arg == "--gauges" || arg == "--stats") {
            if (i + 1 >= args.size()) {
                why = arg + " needs a value";
                return false;
            }
            const std::string &value = args[++i];
            if (arg == "--panel")
                request.panel = value;
            else if (arg == "--gauges")
                request.gauges_dirs.push_back(value);
            else if (arg == "--scale" && !parse_whole_number(value, 1, 16, request.scale))
                why = "--scale takes a whole number from 1 to 16, not \"" + value + "\"";
            else if (arg == "--stats" && !parse_whole_number(value, 1, 3600, request.stats_seconds))
                why = "--stats takes a number of seconds from 1 to 3600";
            if (!why.empty())
                return false;
        } else if (arg.size() > 1 && arg[0] == '-' && arg.find('=') == std::string::npos) {
            why = "unknown option " + arg;
            return false;
        } else if (arg.find('=') != std::string::npos) {
            uint32_t id = 0;
            double value = 0;
            if (!parse_assignment(arg, id, value, why))
                return false;
            request.values[id] = value;
        } else {
            request.modules.push_back(arg);
        }
    }
    if (request.panel.empty() == request.modules.empty()) {
        why = request.panel.empty() ? "no module file given" : "give either modules or --panel";
        return false;
    }
    if (!request.gauges_dirs.empty() && request.panel.empty()) {
        why = "--gauges goes with --panel";
        return false;
    }
    return true;
}

std::string stem_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// GDI objects of the process. Wine answers GetGuiResources with 0; there the
// handle table is counted instead: a handle with zero high bits names table
// entry n whatever its generation, and GetObjectType is 0 for a free entry.
unsigned long gdi_object_count() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0)
        return counted;
    unsigned long live = 0;
    for (uintptr_t entry = 1; entry < 0x10000; ++entry)
        live += GetObjectType(reinterpret_cast<HGDIOBJ>(entry)) != 0;
    return live;
}

void print_stats(DWORD started, unsigned frames) {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    print_out("after %lu s: %u timer ticks, %lu GDI objects, %lu USER objects, %lu KiB private, "
           "%lu KiB working set\n",
              (GetTickCount() - started) / 1000, frames, gdi_object_count(),
              GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
              static_cast<unsigned long>(memory.PagefileUsage / 1024),
              static_cast<unsigned long>(memory.WorkingSetSize / 1024));
}

} // namespace

int view_command(const Arguments &args) {
    ViewRequest request;
    std::string why;
    if (!parse_request(args, request, why))
        return usage_error(why);
    for (const std::string &module : request.modules)
        if (!check_module_path(module, why)) {
            write_err(why + "\n");
            return exit_usage;
        }

    std::vector<std::unique_ptr<PanelScene>> scenes;
    std::vector<std::string> stems;
    size_t problem_count = 0;
    if (!request.panel.empty()) {
        PanelLayout layout;
        if (!read_panel_layout(request.panel, request.gauges_dirs, layout, why)) {
            write_err(why + "\n");
            return exit_usage;
        }
        std::vector<PanelProblem> problems = layout.problems;
        for (const PanelWindow &window : layout.windows) {
            if (!window.shows_something())
                continue;
            scenes.push_back(std::make_unique<PanelScene>());
            scenes.back()->open_window(window, request.values, problems);
            stems.push_back(window.section);
        }
        for (const std::string &problem : in_file_order(problems))
            write_err(problem + "\n");
        problem_count = problems.size();
        if (scenes.empty()) {
            print_err("%s: no window section names a gauge or a background\n",
                      request.panel.c_str());
            return exit_usage;
        }
    } else {
        for (const std::string &module : request.modules) {
            scenes.push_back(std::make_unique<PanelScene>());
            if (!scenes.back()->open_module(module, request.values, why)) {
                print_err("%s: %s\n", module.c_str(), why.c_str());
                return exit_check_failed;
            }
            stems.push_back(stem_of(module));
        }
    }

    std::vector<std::unique_ptr<ViewWindow>> windows;
    int y = 40;
    for (size_t i = 0; i < scenes.size(); ++i) {
        windows.push_back(std::make_unique<ViewWindow>(*scenes[i], request.scale, stems[i]));
        if (!windows.back()->create(40, y, why)) {
            print_err("gaugebench view: %s\n", why.c_str());
            for (auto &scene : scenes)
                scene->close();
            return exit_usage;
        }
        if (problem_count)
            windows.back()->note(std::to_string(problem_count) +
                                 " lines of the panel file could not be used (see the console)");
        RECT placed;
        GetWindowRect(windows.back()->handle(), &placed);
        y = placed.bottom + 10;
    }

    const DWORD started = GetTickCount();
    DWORD last_stats = started;
    unsigned ticks = 0;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.wParam == 1)
            ++ticks;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (request.stats_seconds &&
            GetTickCount() - last_stats >= DWORD(request.stats_seconds) * 1000) {
            last_stats = GetTickCount();
            print_stats(started, ticks);
        }
    }
    windows.clear();
    for (auto &scene : scenes)
        scene->close();
    scenes.clear();
    return exit_ok;
}

} // namespace gaugebench
