// gaugebench view: each module, or each window of a panel file, live in a
// window of its own until the user ends it.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <memory>

#include "child_protocol.h"
#include "commands.h"
#include "gauge_request.h"
#include "live_gauge.h"
#include "module_resources.h"
#include "panel_follower.h"
#include "path_names.h"
#include "panel_layout.h"
#include "panel_scene.h"
#include "remote_gauge.h"
#include "simulation.h"
#include "tool_output.h"
#include "usage_error.h"
#include "module_file_check.h"
#include "user_files.h"
#include "variable_values.h"
#include "view_window.h"

namespace gaugebench {

const char view_usage[] =
    "usage: gaugebench view MODULE.gau... [--scale N] [--simulation TABLE] [--no-watch]\n"
    "                       [--record SCRIPT.gbs] [VAR=VALUE ...]\n"
    "       gaugebench view --panel PANEL.CFG [--gauges DIR ...] [--scale N]\n"
    "                       [--simulation TABLE ...] [--no-watch] [--record SCRIPT.gbs]\n"
    "                       [VAR=VALUE ...]\n"
    "\n"
    "Opens a window per module (or per window section of the panel file, titled\n"
    "as its [Window Titles] section says, laid out as draw --panel lays it out)\n"
    "that runs the gauge as the host would, 18 frames a second, at --scale (default\n"
    "2). A click on a button or mark sends its event into the stand-in\n"
    "simulation, which all gauges of the view share; holding a decrease or\n"
    "increase mark repeats it. The status line shows the help id and event under\n"
    "the mouse, each gauge's build and the panel's variables.\n"
    "\n"
    "Each module runs in a child process of its own, from a private copy of its\n"
    "file: a module that faults, hangs or ends its process shows its report where\n"
    "its picture was (and on standard error), and the window stays. The module\n"
    "files, the panel file, its bitmaps and the simulation tables are followed:\n"
    "once a build has written its file whole, the new build is shown with the\n"
    "same values (\"NAME: build N shown\" on standard error); --no-watch turns\n"
    "that off.\n"
    "\n"
    "--simulation TABLE       the simulation table of every module shown\n"
    "--simulation NAME=TABLE  the table of module NAME (its file name without .gau)\n"
    "--simulation FOLDER      NAME.sim in the folder for each module NAME\n"
    "Otherwise NAME.sim beside the module, else simulations/NAME.sim next to\n"
    "the program.\n"
    "\n"
    "--record SCRIPT.gbs writes the session as a script that run replays: the\n"
    "values given, each click and hold with the expect lines of what it changed,\n"
    "and each reload as a comment; F3 saves the frame at scale 1 beside it and\n"
    "adds an expect picture line.\n"
    "\n"
    "F2 saves the picture as a PNG in the current folder; Esc, Alt+F4 or the\n"
    "close button end the program: exit code 0 if the last build of every module\n"
    "shown was sound, 1 if one was in fault, 2 if lines of the panel file could\n"
    "not be used. --stats S prints every S seconds the frame count, the GDI and\n"
    "USER objects, handles and memory of the window's process, and of each\n"
    "module's child what it holds and what the module's frames added.\n";

namespace {

struct ViewRequest : GaugeRequest {
    std::string record; // --record: the script the session is written into
    int stats_seconds = 0;
    bool watch = true;
    // --simulation: one table for all, one per module name, or a folder.
    std::string table_for_all, table_folder;
    std::map<std::string, std::string> table_by_name;
};

int usage_error(const std::string &why) {
    return gaugebench::usage_error("view", why);
}

bool is_folder(const std::string &path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void take_table(const std::string &value, ViewRequest &request) {
    const size_t equals = value.find('=');
    if (equals != std::string::npos && equals > 0 &&
        value.find_first_of("/\\:") > equals)
        request.table_by_name[value.substr(0, equals)] = value.substr(equals + 1);
    else if (is_folder(value))
        request.table_folder = value;
    else
        request.table_for_all = value;
}

bool parse_request(const Arguments &args, ViewRequest &request, std::string &why) {
    const CommandOption own[] = {
        {"--stats",
         [&](const std::string &value, std::string &why_not) {
             if (parse_whole_number(value, 1, 3600, request.stats_seconds))
                 return true;
             why_not = "--stats takes a number of seconds from 1 to 3600";
             return false;
         }},
        {"--simulation",
         [&](const std::string &value, std::string &) {
             take_table(value, request);
             return true;
         }},
        {"--record",
         [&](const std::string &value, std::string &) {
             request.record = value;
             return true;
         }},
        {"--no-watch",
         [&](const std::string &, std::string &) {
             request.watch = false;
             return true;
         },
         true},
    };
    request.scale = 2;
    return read_gauge_request(args, own, "modules", request, why);
}

// The window's own process, then what each module's child holds and what its
// frames added.
void print_stats(DWORD started, unsigned frames, const RemoteGauges *remote) {
    const ResourceCounts own = count_process_resources();
    print_out("after %lu s: %u timer ticks; the window's process: %s GDI objects, %s USER objects, "
              "%s handles, %s KB of memory\n",
              (GetTickCount() - started) / 1000, frames, grouped(own.gdi).c_str(), grouped(own.user).c_str(),
              grouped(own.handles).c_str(), grouped(own.committed / 1024).c_str());
    if (remote)
        for (const auto &gauge : remote->gauges())
            if (const std::string line = gauge->resources_text(); !line.empty())
                print_out("  %s\n", line.c_str());
}

// The table of each module, as --simulation chose it.
TableChoice table_for(const ViewRequest &request, const std::string &module) {
    const std::string name = file_stem(module);
    const auto named = request.table_by_name.find(name);
    if (named != request.table_by_name.end())
        return {named->second, named->second};
    if (!request.table_folder.empty()) {
        const std::string path = request.table_folder + "\\" + name + ".sim";
        return {path, path};
    }
    if (!request.table_for_all.empty())
        return {request.table_for_all, request.table_for_all};
    return {default_simulation_path(module), default_simulation_name(module)};
}

// Every table that --simulation names is read before a window opens, as run
// reads its table: one that cannot be used ends the command.
bool tables_usable(const ViewRequest &request, std::string &why) {
    std::vector<std::string> named;
    if (!request.table_for_all.empty())
        named.push_back(request.table_for_all);
    for (const auto &[name, path] : request.table_by_name)
        named.push_back(path);
    for (const std::string &path : named) {
        Simulation table;
        if (!table.load(path, why))
            return false;
    }
    return true;
}

// The gauges' frames, run by the command at the host's pace, then every
// window brought up to date.
class FramePace {
public:
    FramePace(RemoteGauges *remote, LocalGauges *local, bool watch, SessionRecorder &recorder,
              PanelFollower *panel)
        : remote_(remote), local_(local), watch_(watch), recorder_(recorder), panel_(panel) {}
    void frame(std::vector<std::unique_ptr<ViewWindow>> &windows, const std::vector<std::string> &sections,
               std::vector<std::unique_ptr<PanelScene>> &scenes) {
        ++frames_;
        if (remote_) {
            remote_->tick();
            if (watch_)
                remote_->watch();
        } else {
            local_->next_frame();
        }
        // The panel file and its bitmaps, every sixth frame.
        if (watch_ && panel_ && frames_ % 6 == 0)
            panel_->look(windows, sections, scenes);
        for (auto &window : windows)
            window->refresh();
        recorder_.after_frame();
    }
    unsigned frames() const { return frames_; }

private:
    RemoteGauges *remote_;
    LocalGauges *local_;
    bool watch_;
    SessionRecorder &recorder_;
    PanelFollower *panel_;
    unsigned frames_ = 0;
};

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
    if (!tables_usable(request, why)) {
        write_err(why + "\n");
        return exit_usage;
    }

    // The modules run in children of their own, unless --in-process keeps
    // them here for a debugger.
    std::unique_ptr<RemoteGauges> remote;
    std::unique_ptr<LocalGauges> local;
    GaugeSet *gauges = nullptr;
    if (module_code_runs_here()) {
        local = std::make_unique<LocalGauges>(request.values);
        gauges = local.get();
    } else {
        remote = std::make_unique<RemoteGauges>(
            request.values, [&request](const std::string &module) { return table_for(request, module); });
        gauges = remote.get();
    }

    SessionRecorder recorder;
    if (!request.record.empty() && !recorder.open(request.record, request.values, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    if (remote)
        remote->on_reload = [&recorder](const std::string &news) { recorder.reloaded(news); };

    std::vector<std::unique_ptr<PanelScene>> scenes;
    std::vector<std::string> stems;
    size_t problem_count = 0;
    std::unique_ptr<PanelFollower> follower;
    if (!request.panel.empty()) {
        PanelLayout layout;
        if (!read_panel_layout(request.panel, request.gauges_dirs, layout, why)) {
            write_err(why + "\n");
            return exit_usage;
        }
        follower = std::make_unique<PanelFollower>(request.panel, request.gauges_dirs, *gauges);
        follower->follow(layout);
        std::vector<PanelProblem> problems = layout.problems;
        for (const PanelWindow &window : layout.windows) {
            if (!window.shows_something())
                continue;
            scenes.push_back(std::make_unique<PanelScene>(*gauges));
            scenes.back()->open_window(window, problems);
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
            scenes.push_back(std::make_unique<PanelScene>(*gauges));
            if (!scenes.back()->open_module(module, why)) {
                print_err("%s: %s\n", module.c_str(), why.c_str());
                return exit_check_failed;
            }
            stems.push_back(file_stem(module));
        }
    }
    FramePace pace(remote.get(), local.get(), request.watch, recorder, follower.get());
    if (local)
        local->next_frame();

    std::vector<std::unique_ptr<ViewWindow>> windows;
    int y = 40;
    for (size_t i = 0; i < scenes.size(); ++i) {
        windows.push_back(std::make_unique<ViewWindow>(*scenes[i], request.scale, stems[i]));
        if (recorder.is_open())
            windows.back()->record_into(&recorder);
        if (!windows.back()->create(40, y, why)) {
            print_err("gaugebench view: %s\n", why.c_str());
            return exit_usage;
        }
        if (problem_count)
            windows.back()->note(std::to_string(problem_count) +
                                 " lines of the panel file could not be used (see the console)");
        RECT placed;
        GetWindowRect(windows.back()->handle(), &placed);
        y = placed.bottom + 10;
    }

    // The frames' own timer, the thread's: its messages name no window.
    const UINT_PTR frame_timer = SetTimer(nullptr, 0, frame_interval_ms, nullptr);
    const DWORD started = GetTickCount();
    DWORD last_stats = started;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == frame_timer) {
            pace.frame(windows, stems, scenes);
        } else {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (request.stats_seconds &&
            GetTickCount() - last_stats >= DWORD(request.stats_seconds) * 1000) {
            last_stats = GetTickCount();
            print_stats(started, pace.frames(), remote.get());
        }
    }
    KillTimer(nullptr, frame_timer);
    windows.clear();
    scenes.clear();
    recorder.close();
    const bool in_fault = remote && remote->any_in_fault();
    if (remote)
        remote->stop();
    if (local)
        local->close();
    // As draw --panel: lines of the panel file, as last read, that could not be used.
    if (follower && follower->problems() >= 0)
        problem_count = size_t(follower->problems());
    if (problem_count)
        return exit_usage;
    return in_fault ? exit_check_failed : exit_ok;
}

} // namespace gaugebench
