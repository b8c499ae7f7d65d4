// The child's side of a remote gauge (remote_gauge.h): one module's frames,
// handed to the window through the frame channel (frame_channel.h).
#include "remote_gauge_child.h"

#include <windows.h>

#include <string.h>

#include <algorithm>
#include <map>

#include "command_line.h"
#include "frame_channel.h"
#include "live_gauge.h"
#include "module_log.h"
#include "module_resources.h"
#include "tool_output.h"

namespace gaugebench {

namespace {

void copy_text(char *out, size_t size, const std::string &text) {
    const size_t length = std::min(size - 1, text.size());
    memcpy(out, text.data(), length);
    out[length] = 0;
}

// What the process holds and the module's frames added, for view --stats,
// and the growth found so far; after every slow count of the ledger.
void write_resources(ChannelHeader &header, const std::string &path) {
    const ModuleResources &ledger = module_resources(path);
    if (ledger.frames() % slow_count_frames != 0)
        return;
    const ResourceCounts process = count_process_resources();
    const ResourceCounts &held = ledger.held();
    const LONG process_counts[4] = {process.gdi, process.user, process.handles, LONG(process.committed / 1024)};
    const LONG module_counts[4] = {held.gdi, held.user, held.handles, LONG(held.committed / 1024)};
    memcpy(header.process_counts, process_counts, sizeof process_counts);
    memcpy(header.module_counts, module_counts, sizeof module_counts);
    std::string findings;
    for (const bench::Finding &f : ledger.growth())
        findings += std::string(f.rule->id) + ": " + f.what + "\n";
    copy_text(header.resource_findings, sizeof header.resource_findings, findings);
    header.counted_frames = LONG(ledger.frames());
}

int refuse(const FrameChannel &channel, const std::string &why, bool gauge_lacking = false) {
    ChannelHeader &header = channel.header();
    header.gauge_lacking = gauge_lacking;
    copy_text(header.message, sizeof header.message, why);
    InterlockedExchange(&header.state, channel_refused);
    channel.wake_tool();
    return exit_check_failed;
}

// The gauge's facts, and the hit at every pixel as an index into its list
// of distinct hits: the window then needs no module to say what the mouse
// meets.
bool describe_gauge(const LiveGauge &gauge, const FrameChannel &channel, std::string &why) {
    ChannelHeader &header = channel.header();
    const SIZE size = gauge.size();
    header.width = size.cx;
    header.height = size.cy;
    header.gauge_index = LONG(gauge.host().selected_gauge());
    copy_text(header.name, sizeof header.name, gauge.name());
    header.variable_count = 0;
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
                found = known.emplace(key, int16_t(header.area_count++)).first;
            }
            map[size_t(y) * size.cx + x] = found->second;
        }
    return true;
}

} // namespace

int run_remote_gauge_child(const std::string &channel_name, const std::string &path,
                           const std::string &copy, const std::string *placed) {
    FrameChannel channel;
    std::string why;
    if (!channel.open(channel_name, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    ChannelHeader &header = channel.header();
    InterlockedExchange(reinterpret_cast<volatile LONG *>(&header.process_id), LONG(GetCurrentProcessId()));
    channel.wake_tool();
    ModuleLog log(path);
    LiveGauge gauge;
    bool lacking = false;
    const bool opened = placed ? gauge.open_named(path, *placed, {}, why, copy, &lacking)
                               : gauge.open(path, {}, why, copy);
    log.take();
    if (!opened)
        return refuse(channel, why, lacking);
    const SIZE size = gauge.size();
    if (size.cx < 1 || size.cy < 1 || size.cx > channel_largest_side ||
        size.cy > channel_largest_side) {
        gauge.close();
        return refuse(channel, "the gauge's size " + std::to_string(size.cx) + " x " +
                                  std::to_string(size.cy) + " is not one the window can show (1 to " +
                                  std::to_string(channel_largest_side) + " a side)");
    }
    if (!describe_gauge(gauge, channel, why)) {
        gauge.close();
        return refuse(channel, why);
    }
    module_resources(gauge.path()).count_rest_every(slow_count_frames);
    MemoryBarrier();
    InterlockedExchange(&header.state, channel_ready);
    channel.wake_tool();

    while (channel.wait_for_tool(INFINITE) && !header.stop) {
        const LONG asked = header.requested;
        if (header.finished == asked)
            continue;
        MemoryBarrier();
        VariableValues values;
        for (LONG i = 0; i < header.variable_count; ++i)
            values[header.variables[i]] = header.values[i];
        gauge.set_values(values);
        if (gauge.next_frame()) {
            const Picture &picture = gauge.picture();
            memcpy(channel.pixels(), picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
            InterlockedIncrement(&header.picture_serial);
        }
        copy_text(header.answers, sizeof header.answers, gauge.answers());
        write_resources(header, gauge.path());
        MemoryBarrier();
        InterlockedExchange(&header.finished, asked);
        channel.wake_tool();
        log.take();
    }
    gauge.close();
    log.take();
    return exit_ok;
}

} // namespace gaugebench
