// What a module's frames added to the process's resources, counted before
// and after its frames (process_resources.h), so that what the tool itself
// makes between them (its pictures, fonts and caches) is not put on the
// module. Past what a Windows process may hold the run ends with an error
// naming the module; growth that goes on frame after frame is a warning.
#pragma once

#include <string>
#include <vector>

#include "gauge_bench.h"
#include "process_resources.h"

namespace gaugebench {

// What a Windows process may hold, by default.
inline constexpr long process_gdi_limit = 10000;
inline constexpr long process_user_limit = 10000;
// Memory a 32-bit host (2,048 MB of address space, not large-address
// aware) can leave its gauges: three quarters of it.
inline constexpr int64_t gauge_memory_limit = int64_t(1536) << 20;

// Memory the module holds of at least the floor, when no free part of the
// address space as large as the reserve is left, has used it up.
inline constexpr int64_t address_space_floor = int64_t(256) << 20;
inline constexpr int64_t address_space_reserve = int64_t(128) << 20;

// Growth of memory below this, over the whole stay, is the heap's own noise.
inline constexpr int64_t memory_growth_floor = int64_t(1) << 20;
// What a long stay (fuzz, view) counts besides GDI objects only every so
// many frames: USER objects, handles and memory take milliseconds to count.
inline constexpr unsigned slow_count_frames = 64;

class ModuleResources {
public:
    explicit ModuleResources(std::string path) : path_(std::move(path)) {}
    // GDI objects are counted around every frame; the rest around every
    // frame too unless this says every so many (and around each batch of
    // frames, and at count_rest_now()).
    void count_rest_every(unsigned frames) { rest_stride_ = frames; }
    // The counts before the module's next frames.
    void before_frames();
    // The counts after `frames` frames of the module: what they added is the
    // module's. A count past a limit ends the run with its error; with
    // `all` every resource is counted now.
    void after_frames(unsigned frames, bool all = false);
    // Ends the counts that wait for their stride, as a stay ends.
    void count_rest_now();
    unsigned frames() const { return frames_; }
    // What the module holds of each resource, by its frames.
    const ResourceCounts &held() const { return held_; }
    // A warning for each resource that grew in every quarter of the frames
    // (at least 8 of them): the growth per frame and the total.
    std::vector<bench::Finding> growth() const;

private:
    struct Sample {
        unsigned frames;
        ResourceCounts held;
    };
    ResourceCounts held_at(unsigned frames) const;
    void take_rest();
    void judge_limits(const ResourceCounts &now) const;
    std::string path_;
    unsigned rest_stride_ = 1;
    ResourceCounts before_, rest_before_, held_;
    unsigned frames_ = 0;
    unsigned rest_frames_ = 0;  // since rest_before_
    bool rest_open_ = false;    // rest_before_ taken, its frames not yet counted
    std::vector<Sample> samples_;
};

// The ledger of a module file in this process, over every load of it.
ModuleResources &module_resources(const std::string &path);
inline ModuleResources &module_resources(const bench::GaugeHost &host) {
    return module_resources(host.path());
}
// A new ledger for the file: its next load starts from nothing.
void restart_module_resources(const std::string &path);

// "12,000": a count as the messages write it.
std::string grouped(int64_t count);

} // namespace gaugebench
