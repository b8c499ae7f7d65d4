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
#include "gauge_choice.h"
#include "script_relative_path.h"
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
    "Each module runs in a child process of its own, one for all its gauges, from\n"
    "a private copy of its file: a module that faults, hangs or ends its process\n"
    "shows its report where its gauges' pictures were (and on standard error),\n"
    "and the window stays. The module files, the panel file, its bitmaps and the\n"
    "simulation tables are followed: once a build has written its file whole,\n"
    "the new build is shown with the same values (\"NAME: build N shown\" on\n"
    "standard error); --no-watch turns that off. A table that cannot be used (a\n"
    "wrong line, or the file gone) is said on the window's message line, and none\n"
    "of its rules is in force until it is mended.\n"
    "\n"
    "--simulation TABLE       the simulation table of every module shown\n"
    "--simulation NAME=TABLE  the table of module NAME (its file name without .gau)\n"
    "--simulation FOLDER      NAME.sim in the folder for each module NAME\n"
    "Otherwise NAME.sim beside the module, else simulations/NAME.sim next to\n"
    "the program.\n"
    "\n"
    "--record SCRIPT.gbs writes the session as a script that run replays: the\n"
    "command that replays it, the table --simulation gave (a simulation line),\n"
    "the values given, each click and hold with the expect lines of what it\n"
    "changed (a click that met no event expects none), and each reload as a\n"
    "comment; F3 saves the frame at scale 1 beside it and adds an expect\n"
    "picture line.\n"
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
    const std::vector<CommandOption> own = {
        {"--stats", "a number of seconds from 1 to 3600",
         [&](const std::string &value) { return parse_whole_number(value, 1, 3600, request.stats_seconds); }},
        {"--simulation", "a table, a folder of tables or NAME=TABLE",
         [&](const std::string &value) {
             take_table(value, request);
             return true;
         }},
        {"--record", "a script file", keep_value(request.record)},
        {"--no-watch", "",
         [&](const std::string &) {
             request.watch = false;
             return true;
         }},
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
        for (const auto &module : remote->modules())
            if (const std::string line = module->resources_text(); !line.empty())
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

// What a recorded script starts with: the command that replays it, and the
// table --simulation chose for its one module (as the script names it).
// A view of several modules, which run does not play at once, gets neither.
struct RecordStart {
    std::string replay, table;
};

RecordStart record_start(const ViewRequest &request) {
    RecordStart start;
    if (request.panel.empty() && request.modules.size() != 1)
        return start;
    Arguments args;
    if (request.panel.empty()) {
        args = {request.modules[0], request.record};
        if (!chosen_gauge().empty())
            args.insert(args.end(), {"--gauge", chosen_gauge()});
        const TableChoice table = table_for(request, request.modules[0]);
        if (table.shown_as != default_simulation_name(request.modules[0]))
            start.table = path_from_script(table.path, request.record);
    } else {
        args = {"--panel", request.panel};
        for (const std::string &dir : request.gauges_dirs)
            args.insert(args.end(), {"--gauges", dir});
        args.push_back(request.record);
    }
    start.replay = "gaugebench run";
    for (const std::string &arg : args)
        start.replay += " " + quoted_argument(arg);
    return start;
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

// One view from its start to its end: the gauges, the scenes of the windows
// and the windows themselves. Each step that fails has written why and
// gives the exit code to end with.
class ViewSession {
public:
    explicit ViewSession(const ViewRequest &request) : request_(request) {}

    // The modules run in children of their own, unless --in-process keeps
    // them here for a debugger; --record opens its script.
    bool open_gauges(int &code) {
        std::string why;
        if (module_code_runs_here()) {
            local_ = std::make_unique<LocalGauges>(request_.values);
            gauges_ = local_.get();
        } else {
            remote_ = std::make_unique<RemoteGauges>(
                request_.values, [this](const std::string &module) { return table_for(request_, module); });
            gauges_ = remote_.get();
        }
        const RecordStart start = record_start(request_);
        if (!request_.record.empty() &&
            !recorder_.open(request_.record, start.replay, start.table, request_.values, why)) {
            write_err(why + "\n");
            code = exit_usage;
            return false;
        }
        if (remote_)
            remote_->on_reload = [this](const std::string &news) { recorder_.reloaded(news); };
        return true;
    }

    // A scene for each window section of the panel file that shows
    // something, followed as the file changes; or one for each module.
    bool open_scenes(int &code) {
        return request_.panel.empty() ? open_module_scenes(code) : open_panel_scenes(code);
    }

    bool open_windows(int &code) {
        std::string why;
        if (local_)
            local_->next_frame();
        int y = 40;
        for (size_t i = 0; i < scenes_.size(); ++i) {
            windows_.push_back(std::make_unique<ViewWindow>(*scenes_[i], request_.scale, stems_[i]));
            if (recorder_.is_open())
                windows_.back()->record_into(&recorder_);
            if (!windows_.back()->create(40, y, why)) {
                print_err("gaugebench view: %s\n", why.c_str());
                code = exit_usage;
                return false;
            }
            if (problem_count_)
                windows_.back()->note(std::to_string(problem_count_) +
                                      " lines of the panel file could not be used (see the console)");
            RECT placed;
            GetWindowRect(windows_.back()->handle(), &placed);
            y = placed.bottom + 10;
        }
        return true;
    }

    // The frames on the thread's own timer, until the last window closes.
    void run_frames() {
        FramePace pace(remote_.get(), local_.get(), request_.watch, recorder_, follower_.get());
        // The frames' own timer, the thread's: its messages name no window.
        const UINT_PTR frame_timer = SetTimer(nullptr, 0, frame_interval_ms, nullptr);
        const DWORD started = GetTickCount();
        DWORD last_stats = started;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == frame_timer) {
                pace.frame(windows_, stems_, scenes_);
            } else {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (request_.stats_seconds &&
                GetTickCount() - last_stats >= DWORD(request_.stats_seconds) * 1000) {
                last_stats = GetTickCount();
                print_stats(started, pace.frames(), remote_.get());
            }
        }
        KillTimer(nullptr, frame_timer);
    }

    // Ends every gauge's life; the command's exit code.
    int end() {
        windows_.clear();
        scenes_.clear();
        recorder_.close();
        const bool in_fault = remote_ && remote_->any_in_fault();
        if (remote_)
            remote_->stop();
        if (local_)
            local_->close();
        // As draw --panel: lines of the panel file, as last read, that could not be used.
        if (follower_ && follower_->problems() >= 0)
            problem_count_ = size_t(follower_->problems());
        if (problem_count_)
            return exit_usage;
        return in_fault ? exit_check_failed : exit_ok;
    }

private:
    bool open_panel_scenes(int &code) {
        std::string why;
        PanelLayout layout;
        if (!read_panel_layout(request_.panel, request_.gauges_dirs, layout, why)) {
            write_err(why + "\n");
            code = exit_usage;
            return false;
        }
        follower_ = std::make_unique<PanelFollower>(request_.panel, request_.gauges_dirs, *gauges_);
        follower_->follow(layout);
        std::vector<PanelProblem> problems = layout.problems;
        for (const PanelWindow &window : layout.windows) {
            if (!window.shows_something())
                continue;
            scenes_.push_back(std::make_unique<PanelScene>(*gauges_));
            scenes_.back()->open_window(window, problems);
            stems_.push_back(window.section);
        }
        for (const std::string &problem : in_file_order(problems))
            write_err(problem + "\n");
        problem_count_ = problems.size();
        if (scenes_.empty()) {
            print_err("%s: no window section names a gauge or a background\n", request_.panel.c_str());
            code = exit_usage;
            return false;
        }
        return true;
    }

    bool open_module_scenes(int &code) {
        std::string why;
        for (const std::string &module : request_.modules) {
            scenes_.push_back(std::make_unique<PanelScene>(*gauges_));
            if (!scenes_.back()->open_module(module, why)) {
                // A --gauge the module lacks is a usage error, as in draw.
                if (remote_ && remote_->chosen_gauge_lacking()) {
                    code = gaugebench::usage_error("", why);
                    return false;
                }
                print_err("%s: %s\n", module.c_str(), why.c_str());
                code = exit_check_failed;
                return false;
            }
            stems_.push_back(file_stem(module));
        }
        return true;
    }

    const ViewRequest &request_;
    std::unique_ptr<RemoteGauges> remote_;
    std::unique_ptr<LocalGauges> local_;
    GaugeSet *gauges_ = nullptr;
    SessionRecorder recorder_;
    std::vector<std::unique_ptr<PanelScene>> scenes_;
    std::vector<std::string> stems_; // each window's section, or its module's file stem
    size_t problem_count_ = 0;
    std::unique_ptr<PanelFollower> follower_;
    std::vector<std::unique_ptr<ViewWindow>> windows_;
};

// The request checked whole before a window opens: the modules readable,
// the tables usable.
bool request_usable(const ViewRequest &request) {
    std::string why;
    for (const std::string &module : request.modules)
        if (!check_module_path(module, why)) {
            write_err(why + "\n");
            return false;
        }
    if (!tables_usable(request, why)) {
        write_err(why + "\n");
        return false;
    }
    return true;
}

} // namespace

int view_command(const Arguments &args) {
    ViewRequest request;
    std::string why;
    if (!parse_request(args, request, why))
        return usage_error(why);
    if (!request_usable(request))
        return exit_usage;
    ViewSession view(request);
    int code = exit_ok;
    // A step that fails has written why; what was opened ends with the session.
    if (!view.open_gauges(code) || !view.open_scenes(code) || !view.open_windows(code))
        return code;
    view.run_frames();
    return view.end();
}

} // namespace gaugebench
