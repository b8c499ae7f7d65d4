// What a fuzz session draws its steps from, read once from the loaded module
// and its simulation table: the boxes of its click areas, the gauge, every
// variable an element reads and the values worth trying on each. Steps come
// from a seeded generator, so a seed gives the same session every time.
#pragma once

#include <stdint.h>

#include <vector>

#include "session_step.h"
#include "gauge_bench.h"
#include "simulation.h"

namespace gaugebench {

struct SessionPlan {
    std::vector<Box> areas;         // the child areas' boxes in gauge pixels (x, y, width, height)
    int width = 0, height = 0;      // the gauge
    std::vector<uint32_t> variables;
    std::vector<std::vector<double>> values;  // for each of variables: what to try on it
};

SessionPlan plan_session(const bench::GaugeHost &host, const Simulation &simulation);

// A small, fast generator (xorshift64*), seeded by the user's seed.
class StepSource {
public:
    explicit StepSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // The generator as an earlier one left it (state()): it draws next what
    // that one would have drawn next.
    struct LeftAt {
        uint64_t state;
    };
    explicit StepSource(LeftAt at) : state_(at.state) {}
    uint64_t state() const { return state_; }
    SessionStep next(const SessionPlan &plan);

private:
    uint64_t bits();
    int below(int count) { return int(bits() % uint64_t(count)); }
    uint64_t state_;
};

} // namespace gaugebench
