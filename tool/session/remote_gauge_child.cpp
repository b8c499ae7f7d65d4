// The child's side of view's remote gauges (remote_gauge.h): one module's
// gauges, their frames handed to the window through their frame channels
// (frame_channel.h).
#include "remote_gauge_child.h"

#include <windows.h>

#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "command_line.h"
#include "frame_channel.h"
#include "gauge_choice.h"
#include "live_gauge.h"
#include "module_log.h"
#include "module_resources.h"
#include "module_session.h"
#include "tool_output.h"

namespace gaugebench {

namespace {

// What the process holds and the module's frames added, for view --stats,
// and the growth found so far; after every slow count of the ledger.
void write_resources(DoorHeader &header, const std::string &path) {
    const ModuleResources &ledger = module_resources(path);
    // Most frames stop here and the door keeps the counts of the last slow count. The interval is
    // the one run_remote_module_child gives the ledger through count_rest_every.
    if (ledger.frames() % slow_count_frames != 0)
        return;
    const ResourceCounts process = count_process_resources();
    const ResourceCounts &held = ledger.held();
    // The order is a contract with the window, which prints these by position as GDI objects, USER
    // objects, handles and KB. Committed bytes are divided first, so 5,242,880 bytes go out as
    // 5120.
    const LONG process_counts[4] = {process.gdi, process.user, process.handles, LONG(process.committed / 1024)};
    const LONG module_counts[4] = {held.gdi, held.user, held.handles, LONG(held.committed / 1024)};
    memcpy(header.process_counts, process_counts, sizeof process_counts);
    memcpy(header.module_counts, module_counts, sizeof module_counts);
    std::string findings;
    // The window splits this text at each newline and takes what stands before the first colon as
    // the rule's id, to report a rule once a build. A line without its closing newline would not
    // be read.
    for (const bench::Finding &f : ledger.growth())
        findings += std::string(f.rule->id) + ": " + f.what + "\n";
    copy_channel_text(header.resource_findings, sizeof header.resource_findings, findings);
    // Set after the counts and findings: the window takes them up only when this number differs
    // from the one it saw last.
    header.counted_frames = LONG(ledger.frames());
}

// Puts the reason in the channel before the state changes, since the window reads message and
// gauge_lacking once it sees channel_refused. gauge_lacking marks a gauge that could not be
// selected, as against one that was opened but cannot be shown.
void refuse(ChannelHeader &header, const std::string &why, bool gauge_lacking = false) {
    header.gauge_lacking = gauge_lacking;
    copy_channel_text(header.message, sizeof header.message, why);
    InterlockedExchange(&header.state, channel_refused);
}

// The gauge's facts, and the hit at every pixel as an index into its list
// of distinct hits: the window then needs no module to say what the mouse
// meets.
bool describe_gauge(const LiveGauge &gauge, const FrameChannel &channel, std::string &why) {
    ChannelHeader &header = channel.header();
    const SIZE size = gauge.size();
    // Checked before anything is written, because the area map below gets one entry for each pixel
    // of this size.
    if (size.cx < 1 || size.cy < 1 || size.cx > channel_largest_side || size.cy > channel_largest_side) {
        why = "the gauge's size " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
              " is not one the window can show (1 to " + std::to_string(channel_largest_side) + " a side)";
        return false;
    }
    header.width = size.cx;
    header.height = size.cy;
    copy_channel_text(header.name, sizeof header.name, gauge.name());
    header.variable_count = 0;
    // The order of ids set here is the order the window's values come back in: run_frames_asked
    // pairs variables[i] with values[i]. Exactly channel_variables ids still pass; one more
    // refuses the gauge.
    for (const auto &[id, value] : gauge.values()) {
        if (header.variable_count == channel_variables) {
            why = "its elements read more than " + std::to_string(channel_variables) + " variables";
            return false;
        }
        header.variables[header.variable_count++] = id;
    }
    std::map<std::pair<int, int>, int16_t> known;
    header.area_count = 0;
    int16_t *map = channel.area_map();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const GaugeSpot spot = gauge.spot(x, y);
            // Group and area alone tell hits apart. The help id, event id, mouse flags and cursor
            // kept for a pair are those of its first pixel, going row by row from the top left.
            const auto key = std::make_pair(spot.hit.group, spot.hit.area);
            auto found = known.find(key);
            if (found == known.end()) {
                if (header.area_count == channel_areas) {
                    why = "it has more than " + std::to_string(channel_areas) + " mouse areas";
                    return false;
                }
                header.areas[header.area_count] = {spot.hit.help_id, spot.hit.event_id,
                                                   spot.mouse_flags, spot.cursor,
                                                   spot.hit.group, spot.hit.area};
                // The index is the count before it is raised, so it points at the entry just
                // written. The first pair met gets 0, the next new one 1, and a later pixel of the
                // first pair finds 0 again.
                found = known.emplace(key, int16_t(header.area_count++)).first;
            }
            // Rows follow each other without gaps: in a gauge 200 wide, the pixel at x 5, y 3 is
            // entry 605.
            map[size_t(y) * size.cx + x] = found->second;
        }
    return true;
}

// One gauge the window shows, and the channel it is shown through.
struct ServedGauge {
    size_t index;  // its place in the module's list
    std::unique_ptr<FrameChannel> channel;
    std::unique_ptr<LiveGauge> gauge;
};

// The module's gauges in this child, in the order they started, which is
// the order they are killed in.
class ServedModule {
public:
    ServedModule(const std::string &path, const std::shared_ptr<LiveModule> &module)
        : path_(path), module_(module) {}

    // The gauge the door asks for, opened into the channel it names (or
    // said to be shown already).
    void open_asked(const DoorHeader &door) {
        auto channel = std::make_unique<FrameChannel>();
        std::string why, note;
        // Without the channel there is nowhere to put a refusal, so the reason goes to the error
        // output. The caller still counts the request as answered, and the window takes an
        // answered request whose state is still channel_opening as refused.
        if (!channel->open(door.gauge_channel, why)) {
            write_err(why + "\n");
            return;
        }
        ChannelHeader &header = channel->header();
        bench::GaugeHost &host = module_->host;
        const bool selected = door.placed ? select_named_gauge(host, door.gauge, why, note)
                                          : select_gauge_by_choice(host, chosen_gauge(), why, note);
        if (!selected)
            return refuse(header, why, true);
        if (!note.empty())
            write_err(note + "\n");
        const size_t index = host.selected_gauge();
        // Written before the search for duplicates, as the window needs the index to name the
        // gauge shown already and to find it among its own.
        header.gauge_index = LONG(index);
        for (const ServedGauge &served : gauges_)
            if (served.index == index) {
                InterlockedExchange(&header.state, channel_shown_already);
                return;
            }
        auto gauge = std::make_unique<LiveGauge>();
        gauge->open_in(module_, index, {});
        if (!describe_gauge(*gauge, *channel, why)) {
            // The gauge is open but not yet in gauges_, so close() below would never reach it.
            gauge->close();
            return refuse(header, why);
        }
        // The facts must be visible before channel_ready, on which the window reads them.
        MemoryBarrier();
        InterlockedExchange(&header.state, channel_ready);
        gauges_.push_back({index, std::move(channel), std::move(gauge)});
    }

    // A frame of every gauge the window asked one of; true if one ran.
    bool run_frames_asked(DoorHeader &door) {
        bool ran = false;
        for (ServedGauge &served : gauges_) {
            ChannelHeader &header = served.channel->header();
            // Read once, so that finished gets the number this frame answers. If requested goes
            // from 7 to 8 while the frame runs, finished becomes 7 and the next pass still sees a
            // frame to run.
            const LONG asked = header.requested;
            if (header.finished == asked)
                continue;
            MemoryBarrier();
            VariableValues values;
            for (LONG i = 0; i < header.variable_count; ++i)
                values[header.variables[i]] = header.values[i];
            served.gauge->set_values(values);
            // Without a new picture the pixels and picture_serial stay as they were, but the
            // request is still marked finished, or the window would go on waiting for it.
            if (served.gauge->next_frame()) {
                const Picture &picture = served.gauge->picture();
                memcpy(served.channel->pixels(), picture.pixels.data(),
                       picture.pixels.size() * sizeof(uint32_t));
                InterlockedIncrement(&header.picture_serial);
            }
            copy_channel_text(header.answers, sizeof header.answers, served.gauge->answers());
            // Must come before finished is set: the window reads the door's counts only while no
            // gauge has a frame outstanding.
            write_resources(door, path_);
            MemoryBarrier();
            InterlockedExchange(&header.finished, asked);
            ran = true;
        }
        return ran;
    }

    void close() {
        for (ServedGauge &served : gauges_)
            served.gauge->close();
        gauges_.clear();
    }

private:
    std::string path_;
    std::shared_ptr<LiveModule> module_;
    std::vector<ServedGauge> gauges_;
};

} // namespace

int run_remote_module_child(const std::string &door_name, const std::string &path, const std::string &copy) {
    ModuleDoor door;
    std::string why;
    if (!door.open(door_name, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    DoorHeader &header = door.header();
    // Given before the load, so that the window can open a handle to this process and notice its
    // end even while the module loads.
    InterlockedExchange(reinterpret_cast<volatile LONG *>(&header.process_id), LONG(GetCurrentProcessId()));
    door.wake_tool();
    ModuleLog log(path);
    auto module = std::make_shared<LiveModule>();
    const bool loaded = load_module(module->host, path, why, copy);
    log.take();
    if (!loaded) {
        copy_channel_text(header.message, sizeof header.message, why);
        InterlockedExchange(&header.state, channel_refused);
        door.wake_tool();
        return exit_check_failed;
    }
    module_resources(module->host.path()).count_rest_every(slow_count_frames);
    ServedModule served(module->host.path(), module);
    MemoryBarrier();
    InterlockedExchange(&header.state, channel_ready);
    door.wake_tool();

    // A wake only says that something changed; the counters in the door and the channels say what.
    // Once stop is set, requests still pending are not served.
    while (door.wait_for_tool(INFINITE) && !header.stop) {
        bool answered = false;
        if (header.gauges_answered != header.gauges_asked) {
            MemoryBarrier();
            served.open_asked(header);
            MemoryBarrier();
            InterlockedExchange(&header.gauges_answered, header.gauges_asked);
            answered = true;
        }
        // run_frames_asked stands first so that it runs even when a gauge was just opened; the
        // other way round, the short circuit would skip the frames. One wake covers both answers.
        if (served.run_frames_asked(header) || answered)
            door.wake_tool();
        log.take();
    }
    served.close();
    log.take();
    return exit_ok;
}

} // namespace gaugebench
