// A module's builds, each in a child of its own, shown through the frame
// channel; the simulation's values and tables kept in the window's process.
#include "gauge_choice.h"
#include "remote_gauge.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "child_process.h"
#include "frame_channel.h"
#include "live_gauge.h"
#include "module_guard.h"
#include "module_resources.h"
#include "path_names.h"
#include "private_copy.h"
#include "report_picture.h"
#include "tool_output.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// How long a build may take to come up: its load, install and first frame
// each within the call time limit, and the tool's grace after it.
DWORD bring_up_limit_ms() { return DWORD(call_time_limit()) * 3000 + child_grace_ms; }

} // namespace

// How long a frame may stay undone before the child is watched as a child
// that may hang (the tool's backstop behind its own watchdog).
constexpr DWORD overdue_frame_ms = 1000;

// One build: its private copy, its child and the channel to it. A thread
// waits for the child's end, so that the window never waits on a module: on
// the process itself while frames come in time, costing nothing; once kicked
// (a frame overdue, the build ending, a child that never said its id), in
// ChildRun::wait, which also ends a child whose call overran.
struct RemoteGauge::Build {
    ~Build() {
        if (process)
            CloseHandle(process);
        if (kick)
            CloseHandle(kick);
    }
    std::string copy;
    FrameChannel channel;
    ChildRun child;
    HANDLE waiter = nullptr, process = nullptr;
    HANDLE kick = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    volatile LONG ended = 0;
    ChildOutcome outcome;
    std::string file;
    LONG seen_serial = 0;
    DWORD asked_at = 0;

    static DWORD WINAPI wait_for_end(void *self) {
        Build &build = *static_cast<Build *>(self);
        HANDLE either[2] = {build.kick, build.process};
        WaitForMultipleObjects(build.process ? 2 : 1, either, FALSE, INFINITE);
        build.outcome = build.child.wait(0, build.file);
        InterlockedExchange(&build.ended, 1);
        build.channel.wake_tool(); // a bring-up waiting for the child waits no more
        return 0;
    }
    void start_waiter() {
        if (!waiter)
            waiter = CreateThread(nullptr, 0, wait_for_end, this, 0, nullptr);
    }
    bool ready() const { return channel.header().state == channel_ready && !ended; }
    bool frame_done() const {
        return channel.header().finished == channel.header().requested;
    }
    // Waits for the child's next word, or its end, while `waiting()` holds
    // and the bring-up's time lasts; with `kick_when_overdue`, a frame
    // overdue has the waiter watch the child.
    template <typename Waiting>
    void wait_while(Waiting waiting, DWORD began, bool kick_when_overdue = false) {
        for (DWORD spent; waiting() && (spent = GetTickCount() - began) < bring_up_limit_ms();) {
            DWORD ms = bring_up_limit_ms() - spent;
            if (kick_when_overdue) {
                const DWORD since_asked = GetTickCount() - asked_at;
                if (since_asked >= overdue_frame_ms)
                    SetEvent(kick);
                else
                    ms = std::min(ms, overdue_frame_ms - since_asked);
            }
            channel.wait_for_child(ms);
        }
    }
};

RemoteGauge::RemoteGauge(const std::string &path, VariableValues &values, const TableChoice &table,
                         const ReloadNews &on_reload, const std::string *placed)
    : path_(path), values_(values), table_(table), on_reload_(on_reload), module_watch_(path) {
    name_ = file_name(path);
    if (placed) {
        placed_ = true;
        placed_gauge_ = *placed;
        for (char c : *placed)
            placed_key_ += char(tolower(static_cast<unsigned char>(c)));
    }
}

RemoteGauge::~RemoteGauge() { stop(); }

void RemoteGauge::start() {
    table_.start();
    if (!table_.problem().empty())
        write_err(table_.problem() + "\n");
    module_watch_.take();
    bring_up();
}

void RemoteGauge::bring_up() {
    end_build();
    ++builds_;
    counted_frames_ = 0;
    resource_findings_.clear();
    build_stamp_ = module_watch_.taken();
    const DWORD began = GetTickCount();
    if (!start_build())
        return;
    ChannelHeader &header = build_->channel.header();
    build_->wait_while([&] { return !header.process_id; }, began);
    watch_child_end();
    build_->wait_while([&] { return header.state == channel_opening && !build_->ended; }, began);
    if (header.state == channel_refused) {
        gauge_lacking_ = builds_ == 1 && header.gauge_lacking;
        take_refusal(header.message);
        return;
    }
    if (header.state != channel_ready) {
        SetEvent(build_->kick);
        if (build_->ended)
            tick();
        // else the waiter reports it when the child's watchdog has ended it
        return;
    }
    take_facts();
    // The first picture at once, so that the window never shows a gap.
    tick();
    build_->wait_while([&] { return build_ && build_->ready() && !build_->frame_done(); }, began, true);
    tick();
}

bool RemoteGauge::start_build() {
    auto build = std::make_unique<Build>();
    build->file = path_;
    std::string why;
    if (!private_copy(path_, build->copy, why)) {
        show_report(path_ + ": " + why);
        return false;
    }
    bool started = build->channel.create(why);
    if (started) {
        // The channel's name is known once it is made.
        Arguments child_args = {"view-gauge", build->channel.name(), path_, build->copy};
        if (placed_)
            child_args.push_back("!" + placed_gauge_);  // the panel line's gauge, "!" for the first
        else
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

void RemoteGauge::watch_child_end() {
    const DWORD id = build_->channel.header().process_id;
    if (id)
        build_->process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!build_->process)
        SetEvent(build_->kick);
    build_->start_waiter();
}

void RemoteGauge::take_refusal(const std::string &message) {
    if (builds_ == 1) {
        // Nothing to show yet: the command reports it as it reports any
        // module it cannot open.
        refused_ = message;
        report_ = path_ + ": " + refused_;
        return;
    }
    show_report(path_ + ": " + message);
}

void RemoteGauge::take_facts() {
    const ChannelHeader &header = build_->channel.header();
    MemoryBarrier();
    report_.clear();
    name_ = header.name;
    gauge_index_ = header.gauge_index;
    size_ = {header.width, header.height};
    variables_.assign(header.variables, header.variables + header.variable_count);
    for (uint32_t id : variables_)
        values_.emplace(id, 0.0);
    spots_.clear();
    for (LONG i = 0; i < header.area_count; ++i) {
        GaugeSpot spot;
        const ChannelArea &area = header.areas[i];
        spot.hit.group = area.group;
        spot.hit.area = area.area;
        spot.hit.event_id = area.event_id;
        spot.hit.help_id = area.help_id;
        spot.cursor = area.cursor;
        spot.mouse_flags = area.mouse_flags;
        spots_.push_back(spot);
    }
    picture_ = {size_.cx, size_.cy, std::vector<uint32_t>(size_t(size_.cx) * size_.cy, 0)};
    ++serial_;
    const int16_t *map = build_->channel.area_map();
    spot_map_.assign(map, map + size_t(size_.cx) * size_.cy);
}

void RemoteGauge::show_report(const std::string &line) {
    report_ = line;
    picture_ = report_picture(size_.cx, size_.cy);
    ++serial_;
    answers_.clear();
    write_err(line + "\n");
}

void RemoteGauge::take_resources(const ChannelHeader &header) {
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

std::string RemoteGauge::resources_text() const {
    if (counted_frames_ == 0)
        return "";
    auto counts = [](const LONG (&c)[4]) {
        return grouped(c[0]) + " GDI objects, " + grouped(c[1]) + " USER objects, " + grouped(c[2]) +
               " handles, " + grouped(c[3]) + " KB of memory";
    };
    return path_ + ": its child after " + grouped(counted_frames_) + " frames: " + counts(process_counts_) +
           "; its frames added " + counts(module_counts_);
}

void RemoteGauge::tick() {
    if (!build_)
        return;
    if (build_->ended) {
        const ChildOutcome outcome = build_->outcome;
        const bool reported = !in_fault();
        std::string line = outcome.end == ChildEnd::finished
                               ? path_ + ": the module's process ended with exit code " +
                                     std::to_string(outcome.exit_code)
                               : outcome.line;
        end_build();
        if (reported)
            show_report(line);
        return;
    }
    if (build_->ready() && !build_->frame_done() &&
        GetTickCount() - build_->asked_at > overdue_frame_ms)
        SetEvent(build_->kick);
    if (!build_->ready() || !build_->frame_done())
        return;
    ChannelHeader &header = build_->channel.header();
    MemoryBarrier();
    if (header.picture_serial != build_->seen_serial) {
        build_->seen_serial = header.picture_serial;
        picture_.width = size_.cx;
        picture_.height = size_.cy;
        const uint32_t *pixels = build_->channel.pixels();
        picture_.pixels.assign(pixels, pixels + size_t(size_.cx) * size_.cy);
        ++serial_;
    }
    answers_ = header.answers;
    take_resources(header);
    done_ = asked_;
    for (size_t i = 0; i < variables_.size(); ++i)
        header.values[i] = values_[variables_[i]];
    MemoryBarrier();
    InterlockedIncrement(&header.requested);
    build_->asked_at = GetTickCount();
    ++asked_;
    build_->channel.wake_child();
}

// The module file is looked at every second frame (110 ms), the table every
// sixth: often enough for a reload within the half second an author waits,
// rarely enough that the watch costs next to nothing at rest.
void RemoteGauge::watch() {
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
            on_reload_(path_ + ": build " + std::to_string(builds_) + ": " + report_);
        return;
    }
    module_watch_.take();
    bring_up();
    const std::string news = in_fault() ? path_ + ": build " + std::to_string(builds_) + ": " + report_
                                        : path_ + ": build " + std::to_string(builds_) + " shown";
    if (!in_fault())
        write_err(news + "\n");
    if (on_reload_)
        on_reload_(news);
}

void RemoteGauge::end_build() {
    done_ = asked_;
    if (!build_)
        return;
    if (build_->waiter) {
        ChannelHeader &header = build_->channel.header();
        InterlockedExchange(&header.stop, 1);
        build_->channel.wake_child();
        SetEvent(build_->kick);
        WaitForSingleObject(build_->waiter, INFINITE);
        CloseHandle(build_->waiter);
    }
    build_.reset();
}

void RemoteGauge::stop() { end_build(); }

std::string RemoteGauge::build_text() const {
    return "build " + std::to_string(builds_) + " of " + stamp_time(build_stamp_) +
           (in_fault() ? ", in fault" : "");
}

GaugeSpot RemoteGauge::spot(int x, int y) const {
    if (in_fault() || x < 0 || y < 0 || x >= size_.cx || y >= size_.cy || spot_map_.empty())
        return {};
    const size_t index = size_t(spot_map_[size_t(y) * size_.cx + x]);
    return index < spots_.size() ? spots_[index] : GaugeSpot{};
}

std::string RemoteGauge::send(uint32_t event) { return table_.send(event, values_); }

std::string RemoteGauge::values_text() const {
    VariableValues mine;
    for (uint32_t id : variables_)
        mine[id] = values_.count(id) ? values_.at(id) : 0.0;
    return values_line(mine);
}

RemoteGauges::RemoteGauges(const VariableValues &start,
                           std::function<TableChoice(const std::string &)> table_for)
    : values_(start), table_for_(std::move(table_for)) {}

RemoteGauges::~RemoteGauges() { stop(); }

SceneGauge *RemoteGauges::open_one(const std::string &path, const std::string *placed, std::string &why,
                                   bool &lacked) {
    lacked = false;
    std::string key;
    for (char c : placed ? *placed : std::string())
        key += char(tolower(static_cast<unsigned char>(c)));
    for (auto &gauge : gauges_)
        if (gauge->path() == path && gauge->placed_key() == key)
            return gauge.get();
    if (!check_module_file(path, why))
        return nullptr;
    auto gauge = std::make_unique<RemoteGauge>(path, values_, table_for_(path), on_reload, placed);
    gauge->start();
    if (!gauge->refused().empty()) {
        why = gauge->refused();
        lacked = gauge->gauge_lacking();
        return nullptr;
    }
    // Another name for a gauge shown already ("radios", "radios!1" and
    // "radios!Nav" alike): that one gauge, in one state.
    if (placed && !gauge->in_fault())
        for (auto &known : gauges_)
            if (known->path() == path && !known->in_fault() &&
                known->gauge_index() == gauge->gauge_index()) {
                gauge->stop();
                return known.get();
            }
    gauges_.push_back(std::move(gauge));
    return gauges_.back().get();
}

SceneGauge *RemoteGauges::open(const std::string &path, std::string &why) {
    bool lacked = false;
    return open_one(path, nullptr, why, lacked);
}

SceneGauge *RemoteGauges::open_placed(const std::string &path, const std::string &gauge, std::string &why,
                                      bool &lacked) {
    return open_one(path, &gauge, why, lacked);
}

void RemoteGauges::tick() {
    for (auto &gauge : gauges_)
        gauge->tick();
}

void RemoteGauges::watch() {
    for (auto &gauge : gauges_)
        gauge->watch();
}

void RemoteGauges::stop() {
    for (auto &gauge : gauges_)
        gauge->stop();
}

bool RemoteGauges::any_in_fault() const {
    for (const auto &gauge : gauges_)
        if (gauge->in_fault())
            return true;
    return false;
}

} // namespace gaugebench
