// The ledger of a module's resources over its stay, and its verdicts.
#include "module_resources.h"

#include <map>
#include <memory>

#include "module_guard.h"

namespace gaugebench {

namespace {

// One resource as the messages and rules name it.
struct Resource {
    // The limit rule may be null only where the limit is 0, as for handles: judge_limits reads it
    // only for a resource with a limit.
    const char *grow_rule;
    const char *limit_rule;
    const char *unit;        // "GDI object", "MB of memory"
    int64_t limit;           // in the unit's own count; 0 for none
    int64_t scale;           // bytes per unit for memory, else 1
    // Compared with the unscaled count, so for memory it is in bytes, unlike the limit, which is
    // in MB.
    int64_t floor;           // growth below this over the stay is not judged
    int64_t (*of)(const ResourceCounts &);
};

const Resource resources[] = {
    {"gdi-objects-grow", "gdi-objects-limit", "GDI object", process_gdi_limit, 1, 1,
     [](const ResourceCounts &c) { return int64_t(c.gdi); }},
    {"user-objects-grow", "user-objects-limit", "USER object", process_user_limit, 1, 1,
     [](const ResourceCounts &c) { return int64_t(c.user); }},
    {"handles-grow", nullptr, "handle", 0, 1, 1,
     [](const ResourceCounts &c) { return int64_t(c.handles); }},
    {"memory-grow", "address-space-limit", "MB of memory", gauge_memory_limit >> 20, 1 << 20,
     memory_growth_floor, [](const ResourceCounts &c) { return c.committed; }},
};

// Works in tenths, rounded to the nearest: 10 objects over 4 frames give (100 + 2) / 4 = 25,
// written "2.5"; 12 over 4 give 30, written "3". `frames` must not be 0.
std::string per_frame(int64_t total, unsigned frames) {
    const int64_t tenths = (total * 10 + frames / 2) / frames;
    if (tenths % 10 == 0)
        return grouped(tenths / 10);
    return grouped(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string frames_words(unsigned frames) {
    return grouped(frames) + (frames == 1 ? " frame" : " frames");
}

} // namespace

// Puts commas in from the right, so the places still to come do not shift: 1234567 becomes
// 1234,567 and then 1,234,567. The sign is set aside first, so that it is not counted as a digit.
std::string grouped(int64_t count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return (count < 0 ? "-" : "") + digits;
}

// The slow counts are taken only when no stretch is open, and then stand until take_rest ends it.
// The GDI count is taken anew each time.
void ModuleResources::before_frames() {
    // The slow counts first, so that nothing they make falls in the frames.
    if (!rest_open_) {
        rest_before_ = count_process_resources(true);
        rest_open_ = true;
    }
    before_ = count_process_resources(false);
}

// Adds what the open stretch of frames brought and closes it, so the next before_frames takes a
// fresh start. GDI objects are left out, as after_frames has added them already; adding them here
// would count them twice.
void ModuleResources::take_rest() {
    if (!rest_open_)
        return;
    const ResourceCounts now = count_process_resources(true);
    held_.user += now.user - rest_before_.user;
    held_.handles += now.handles - rest_before_.handles;
    held_.committed += now.committed - rest_before_.committed;
    rest_frames_ = 0;
    rest_open_ = false;
    judge_limits(now);
}

void ModuleResources::after_frames(unsigned frames, bool all) {
    held_.gdi += count_process_resources(false).gdi - before_.gdi;
    frames_ += frames;
    rest_frames_ += frames;
    // Empty counts have no largest_free, which skips the address space check; the fixed limits are
    // still judged by what is held so far.
    judge_limits({});
    if (all || rest_frames_ >= rest_stride_)
        take_rest();
    // A long stay keeps every other sample once there are many.
    if (samples_.size() == 4096) {
        // Keeps the second of each pair, so the newest sample survives: 4,096 become 2,048, from
        // places 1, 3, 5 and on to 4,095. The list stays in order of frames, which held_at relies
        // on.
        for (size_t i = 0; i < samples_.size() / 2; ++i)
            samples_[i] = samples_[2 * i + 1];
        samples_.resize(samples_.size() / 2);
    }
    samples_.push_back({frames_, held_});
}

// The last sample was taken before these counts came in, so it is brought up to date; no frame has
// run since, and its frame number still fits.
void ModuleResources::count_rest_now() {
    take_rest();
    if (!samples_.empty())
        samples_.back().held = held_;
}

// `now` holds the process's counts of the address space when they were
// taken with the rest.
void ModuleResources::judge_limits(const ResourceCounts &now) const {
    // Address space runs out before the limit where the host's own takes much.
    const int64_t mb = 1 << 20;
    // A largest_free of 0 means it was not counted this time. With 300 MB held and a largest free
    // part of 100 MB the run ends here, long before the 1,536 MB limit.
    if (now.largest_free && held_.committed >= address_space_floor && now.largest_free < address_space_reserve)
        end_with_report(path_ + ": " + grouped(held_.committed / mb) + " MB of memory committed after " +
                        frames_words(frames_) + ", and no free part of the process's address space larger than " +
                        grouped(now.largest_free / mb) + " MB left [address-space-limit]");
    for (const Resource &r : resources) {
        // Memory is cut down to whole MB before the comparison, and a count equal to the limit
        // still passes: 10,000 GDI objects are allowed, 10,001 end the run.
        const int64_t held = r.of(held_) / r.scale;
        if (r.limit && held > r.limit)
            end_with_report(path_ + ": " + grouped(held) + " " + r.unit + (r.scale == 1 ? "s" : "") +
                            (r.scale == 1 ? " held after " : " committed after ") + frames_words(frames_) +
                            ", past the " + grouped(r.limit) +
                            (r.scale == 1 ? " a process may hold"
                                          : " MB a 32-bit host, with 2,048 MB of address space, can leave its gauges") +
                            " [" + r.limit_rule + "]");
    }
}

// Gives the newest sample at or before that frame, or zeros if the first sample came later. A stay
// counted as one batch has a single sample at its end, so its earlier quarters read as zero.
ResourceCounts ModuleResources::held_at(unsigned frames) const {
    ResourceCounts held;
    for (const Sample &sample : samples_) {
        if (sample.frames > frames)
            break;
        held = sample.held;
    }
    return held;
}

std::vector<bench::Finding> ModuleResources::growth() const {
    std::vector<bench::Finding> found;
    if (frames_ < 8)
        return found;
    const ResourceCounts quarters[5] = {ResourceCounts{}, held_at(frames_ / 4), held_at(frames_ / 2),
                                        held_at(frames_ * 3 / 4), held_};
    for (const Resource &r : resources) {
        bool grew = r.of(held_) >= r.floor;
        // Each quarter must end higher than the one before. Holdings of 5, 10, 15 and 20 are
        // growth; 5, 5, 5 and 5 are not, as what a module makes once and keeps does not go on
        // growing.
        for (int q = 1; q < 5; ++q)
            grew = grew && r.of(quarters[q]) > r.of(quarters[q - 1]);
        if (!grew)
            continue;
        const int64_t total = r.of(held_);
        // Memory in KB, a count in the unit's own words.
        const int64_t shown = r.scale == 1 ? total : total / 1024;
        auto counted = [&](const std::string &number) {
            if (r.scale != 1)
                return number + " KB of memory";
            return number + " " + r.unit + (number == "1" ? "" : "s");
        };
        found.push_back({bench::find_rule(r.grow_rule), counted(per_frame(shown, frames_)) +
                                                            " more each frame, " + grouped(shown) +
                                                            (r.scale == 1 ? "" : " KB") + " after " +
                                                            frames_words(frames_)});
    }
    return found;
}

namespace {

std::map<std::string, std::unique_ptr<ModuleResources>> &ledgers() {
    static std::map<std::string, std::unique_ptr<ModuleResources>> by_path;
    return by_path;
}

} // namespace

// Makes the ledger at the first request for a path and gives the same one after that, so the
// counts go on when the module is loaded again.
ModuleResources &module_resources(const std::string &path) {
    std::unique_ptr<ModuleResources> &ledger = ledgers()[path];
    if (!ledger)
        ledger = std::make_unique<ModuleResources>(path);
    return *ledger;
}

// References to the old ledger are no longer valid after this; ask module_resources for the new
// one.
void restart_module_resources(const std::string &path) { ledgers().erase(path); }

} // namespace gaugebench
