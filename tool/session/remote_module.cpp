// A module's builds, each in a child of its own that runs every gauge of it
// the view shows; the simulation's values and tables kept in the window's
// process.
#include "gauge_choice.h"
#include "remote_gauge.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "child_process.h"
#include "frame_channel.h"
#include "live_gauge.h"
#include "module_guard.h"
#include "module_resources.h"
#include "path_names.h"
#include "private_copy.h"
#include "tool_output.h"
#include "user_files.h"

namespace gaugebench {

namespace {

// How long a build's step may take: the module's load, a gauge's install,
// its first frame, each within the call time limit, and the tool's grace
// after it.
DWORD bring_up_limit_ms() { return DWORD(call_time_limit()) * 3000 + child_grace_ms; }

} // namespace

// One build: its private copy, its child and the door to it. A thread
// waits for the child's end, so that the window never waits on a module: on
// the process itself while frames come in time, costing nothing; once kicked
// (a frame overdue, the build ending, a child that never said its id), in
// ChildRun::wait, which also ends a child whose call overran.
struct RemoteModule::Build {
    ~Build() {
        if (process)
            CloseHandle(process);
        if (kick)
            CloseHandle(kick);
    }
    std::string copy;
    ModuleDoor door;
    ChildRun child;
    HANDLE waiter = nullptr, process = nullptr;
    HANDLE kick = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    volatile LONG ended = 0;
    ChildOutcome outcome;
    std::string file;

    static DWORD WINAPI wait_for_end(void *self) {
        Build &build = *static_cast<Build *>(self);
        HANDLE either[2] = {build.kick, build.process};
        WaitForMultipleObjects(build.process ? 2 : 1, either, FALSE, INFINITE);
        build.outcome = build.child.wait(0, build.file);
        InterlockedExchange(&build.ended, 1);
        build.door.wake_tool(); // a bring-up waiting for the child waits no more
        return 0;
    }
    void start_waiter() {
        if (!waiter)
            waiter = CreateThread(nullptr, 0, wait_for_end, this, 0, nullptr);
    }
    // Waits for the child's next word, or its end, while `waiting()` holds
    // and the step's time lasts; a frame of `drawing` overdue has the waiter
    // watch the child.
    template <typename Waiting>
    void wait_while(Waiting waiting, DWORD began, const RemoteGauge *drawing = nullptr) {
        for (DWORD spent; waiting() && (spent = GetTickCount() - began) < bring_up_limit_ms();) {
            DWORD ms = bring_up_limit_ms() - spent;
            if (drawing) {
                const DWORD since_asked = GetTickCount() - drawing->asked_at_;
                if (since_asked >= overdue_frame_ms)
                    SetEvent(kick);
                else
                    ms = std::min(ms, overdue_frame_ms - since_asked);
            }
            door.wait_for_child(ms);
        }
    }
};

RemoteModule::RemoteModule(const std::string &path, VariableValues &values, const TableChoice &table,
                           const ReloadNews &on_reload)
    : path_(path), values_(values), table_(table), on_reload_(on_reload), module_watch_(path) {}

RemoteModule::~RemoteModule() { stop(); }

void RemoteModule::start() {
    table_.start();
    if (!table_.problem().empty())
        write_err(table_.problem() + "\n");
    module_watch_.take();
    bring_up();
}

void RemoteModule::bring_up() {
    end_build();
    ++builds_;
    counted_frames_ = 0;
    resource_findings_.clear();
    report_.clear();
    build_stamp_ = module_watch_.taken();
    const DWORD began = GetTickCount();
    if (!start_build())
        return;
    DoorHeader &header = build_->door.header();
    build_->wait_while([&] { return !header.process_id; }, began);
    watch_child_end();
    build_->wait_while([&] { return header.state == channel_opening && !build_->ended; }, began);
    if (header.state == channel_refused) {
        if (builds_ == 1) {
            // Nothing to show yet: the command reports it as it reports any
            // module it cannot open.
            refused_ = header.message;
            report_ = path_ + ": " + refused_;
        } else {
            show_report(path_ + ": " + header.message);
        }
        return;
    }
    if (header.state != channel_ready) {
        SetEvent(build_->kick);
        if (build_->ended)
            take_child_end();
        // else the waiter reports it when the child's watchdog has ended it
        return;
    }
    for (auto &gauge : gauges_) {
        std::string why;
        const long state = open_in_build(*gauge, why);
        if (state == channel_ready) {
            gauge->take_facts();
            first_frame(*gauge, GetTickCount());
        } else if (state == channel_refused) {
            gauge->show_report(path_ + ": " + why);
            write_err(gauge->report() + "\n");
        } else if (state == channel_shown_already) {
            gauge->show_report(path_ + ": " + why);
            write_err(gauge->report() + "\n");
        }
        if (build_->ended)
            break;
    }
    if (build_->ended)
        take_child_end();
}

bool RemoteModule::start_build() {
    auto build = std::make_unique<Build>();
    build->file = path_;
    std::string why;
    if (!private_copy(path_, build->copy, why)) {
        show_report(path_ + ": " + why);
        return false;
    }
    bool started = build->door.create(why);
    if (started) {
        // The door's name is known once it is made.
        Arguments child_args = {"view-gauge", build->door.name(), path_, build->copy};
        for (const std::string &arg : gauge_choice_arguments())
            child_args.push_back(arg);
        started = build->child.start(child_args, tool_out_handle(), tool_err_handle(), false, why);
    }
    build_ = std::move(build);
    if (!started) {
        show_report(path_ + ": " + why);
        end_build();
    }
    return started;
}

void RemoteModule::watch_child_end() {
    const DWORD id = build_->door.header().process_id;
    if (id)
        build_->process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!build_->process)
        SetEvent(build_->kick);
    build_->start_waiter();
}

long RemoteModule::open_in_build(RemoteGauge &gauge, std::string &why) {
    if (!gauge.make_channel(why))
        return channel_refused;
    DoorHeader &door = build_->door.header();
    door.placed = gauge.placed_;
    copy_channel_text(door.gauge, sizeof door.gauge, gauge.placed_gauge_);
    copy_channel_text(door.gauge_channel, sizeof door.gauge_channel, gauge.channel_->name());
    MemoryBarrier();
    const LONG asked = InterlockedIncrement(&door.gauges_asked);
    build_->door.wake_child();
    build_->wait_while([&] { return door.gauges_answered != asked && !build_->ended; }, GetTickCount());
    MemoryBarrier();
    const ChannelHeader &header = gauge.channel_->header();
    long state = door.gauges_answered == asked ? header.state : long(channel_opening);
    if (state == channel_opening && door.gauges_answered == asked) {
        why = "its child cannot open the gauge's frame channel";
        state = channel_refused;
    } else if (state == channel_refused) {
        why = header.message;
    } else if (state == channel_shown_already) {
        gauge.gauge_index_ = header.gauge_index;
        why = "gauge " + std::to_string(header.gauge_index + 1) + " of the module is shown for another line already";
    } else if (state == channel_opening) {
        SetEvent(build_->kick);
    }
    if (state != channel_ready)
        gauge.gauge_lacking_ = state == channel_refused && header.gauge_lacking;
    return state;
}

void RemoteModule::first_frame(RemoteGauge &gauge, DWORD began) {
    // The first picture at once, so that the window never shows a gap.
    if (gauge.tick(GetTickCount()))
        build_->door.wake_child();
    build_->wait_while([&] { return !build_->ended && !gauge.frame_done(); }, began, &gauge);
    if (!build_->ended && gauge.tick(GetTickCount()))
        build_->door.wake_child();
}

RemoteGauge *RemoteModule::add_gauge(const std::string *placed, std::string &why, bool &lacked) {
    lacked = false;
    auto gauge = std::make_unique<RemoteGauge>(*this, placed);
    if (build_ && !build_->ended) {
        const long state = open_in_build(*gauge, why);
        if (state == channel_refused) {
            lacked = gauge->gauge_lacking_;
            return nullptr;
        }
        if (state == channel_shown_already) {
            for (auto &known : gauges_)
                if (!known->in_fault() && known->gauge_index() == gauge->gauge_index())
                    return known.get();
            gauge->show_report(path_ + ": " + why);
        }
        if (state == channel_ready) {
            gauge->take_facts();
            first_frame(*gauge, GetTickCount());
        }
    }
    gauges_.push_back(std::move(gauge));
    RemoteGauge &added = *gauges_.back();
    if (build_ && build_->ended)
        take_child_end();
    else if (!build_ && !report_.empty())
        added.show_report(report_);
    return &added;
}

void RemoteModule::show_report(const std::string &line) {
    report_ = line;
    for (auto &gauge : gauges_)
        gauge->show_report(line);
    write_err(line + "\n");
}

void RemoteModule::take_resources(const DoorHeader &header) {
    if (header.counted_frames == counted_frames_)
        return;
    counted_frames_ = header.counted_frames;
    memcpy(process_counts_, header.process_counts, sizeof process_counts_);
    memcpy(module_counts_, header.module_counts, sizeof module_counts_);
    // Each growth line once a build, as it is first found.
    const std::string findings(header.resource_findings,
                               strnlen(header.resource_findings, sizeof header.resource_findings));
    for (size_t at = 0, end; (end = findings.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = findings.substr(at, end - at);
        const std::string rule = line.substr(0, line.find(':'));
        if (resource_findings_.find("\n" + rule + "\n") != std::string::npos)
            continue;
        resource_findings_ += "\n" + rule + "\n";
        write_err(path_ + ": warning: " + line + "\n");
    }
}

std::string RemoteModule::resources_text() const {
    if (counted_frames_ == 0)
        return "";
    auto counts = [](const LONG (&c)[4]) {
        return grouped(c[0]) + " GDI objects, " + grouped(c[1]) + " USER objects, " + grouped(c[2]) +
               " handles, " + grouped(c[3]) + " KB of memory";
    };
    return path_ + ": its child after " + grouped(counted_frames_) + " frames: " + counts(process_counts_) +
           "; its frames added " + counts(module_counts_);
}

void RemoteModule::take_child_end() {
    const ChildOutcome outcome = build_->outcome;
    const bool reported = report_.empty();
    const std::string line = outcome.end == ChildEnd::finished
                                 ? path_ + ": the module's process ended with exit code " +
                                       std::to_string(outcome.exit_code)
                                 : outcome.line;
    end_build();
    if (reported)
        show_report(line);
}

void RemoteModule::tick() {
    if (!build_)
        return;
    if (build_->ended) {
        take_child_end();
        return;
    }
    // The child writes its counts while it runs a frame: they are read
    // while it runs none.
    bool all_done = true;
    for (auto &gauge : gauges_)
        all_done = all_done && (!gauge->channel_ || gauge->frame_done());
    if (all_done)
        take_resources(build_->door.header());
    const DWORD now = GetTickCount();
    bool asked = false, overdue = false;
    for (auto &gauge : gauges_) {
        overdue = gauge->frame_overdue(now) || overdue;
        asked = gauge->tick(now) || asked;
    }
    if (overdue)
        SetEvent(build_->kick);
    if (asked)
        build_->door.wake_child();
}

bool RemoteModule::in_fault() const {
    if (!report_.empty())
        return true;
    for (const auto &gauge : gauges_)
        if (gauge->in_fault())
            return true;
    return false;
}

// The module file is looked at every second frame (110 ms), the table every
// sixth: often enough for a reload within the half second an author waits,
// rarely enough that the watch costs next to nothing at rest.
void RemoteModule::watch() {
    ++watch_looks_;
    if (watch_looks_ % 6 == 0 && table_.look())
        write_err(table_.news() + "\n");
    if (watch_looks_ % 2 != 0 || !module_watch_.settled_change() || !file_opens_unshared(path_))
        return;
    std::string why;
    // A write that lands while the file is read is taken at the next looks,
    // not as the stamp of this look with the bytes of that write.
    bool not_module = false;
    const bool whole = module_file_is_whole(path_, why, &not_module);
    if (!module_watch_.unchanged_since_look())
        return;
    const std::string build = path_ + ": build ";
    if (!whole) {
        // A writer that has paused; after 2 s it is taken as it stands. A
        // file whose first bytes are no module's is told at once.
        if (!not_module && module_watch_.changing_for() < 2000)
            return;
        module_watch_.take();
        end_build();
        ++builds_;
        build_stamp_ = module_watch_.taken();
        show_report(not_module ? why : why + " (it stayed so for 2 s)");
        if (on_reload_)
            on_reload_(build + std::to_string(builds_) + ": " + report_);
        return;
    }
    module_watch_.take();
    bring_up();
    std::string news = build + std::to_string(builds_) + " shown";
    if (in_fault()) {
        std::string report = report_;
        for (auto &gauge : gauges_)
            if (report.empty())
                report = gauge->report();
        news = build + std::to_string(builds_) + ": " + report;
    } else {
        write_err(news + "\n");
    }
    if (on_reload_)
        on_reload_(news);
}

void RemoteModule::end_build() {
    for (auto &gauge : gauges_)
        gauge->end_build();
    if (!build_)
        return;
    if (build_->waiter) {
        DoorHeader &header = build_->door.header();
        InterlockedExchange(&header.stop, 1);
        build_->door.wake_child();
        SetEvent(build_->kick);
        WaitForSingleObject(build_->waiter, INFINITE);
        CloseHandle(build_->waiter);
    }
    build_.reset();
}

void RemoteModule::stop() { end_build(); }

std::string RemoteModule::build_text() const {
    return "build " + std::to_string(builds_) + " of " + stamp_time(build_stamp_);
}

std::string RemoteModule::send(uint32_t event) { return table_.send(event, values_); }

} // namespace gaugebench
