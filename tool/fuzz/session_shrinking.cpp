// Delta debugging (Zeller's ddmin) on a session's steps, then plain values.
#include "session_shrinking.h"

#include <math.h>

#include <algorithm>

namespace gaugebench {

namespace {

std::vector<SessionStep> part(const std::vector<SessionStep> &steps, size_t from, size_t to, bool keep) {
    std::vector<SessionStep> out;
    for (size_t i = 0; i < steps.size(); ++i)
        if ((i >= from && i < to) == keep)
            out.push_back(steps[i]);
    return out;
}

std::vector<SessionStep> fewest_steps(std::vector<SessionStep> steps, const StillShows &still_shows) {
    size_t parts = 2;
    while (steps.size() >= 2) {
        const size_t size = steps.size();
        parts = std::min(parts, size);
        bool reduced = false;
        // One part alone, then everything but one part.
        for (int complement = 0; complement < 2 && !reduced; ++complement) {
            if (!complement && parts == size)
                continue;  // single steps alone come again as the complements' last step
            for (size_t p = 0; p < parts && !reduced; ++p) {
                const size_t from = p * size / parts, to = (p + 1) * size / parts;
                std::vector<SessionStep> candidate = part(steps, from, to, !complement);
                if (!candidate.empty() && still_shows(candidate)) {
                    steps = std::move(candidate);
                    parts = complement ? std::max<size_t>(parts - 1, 2) : 2;
                    reduced = true;
                }
            }
        }
        if (!reduced) {
            if (parts >= size)
                break;  // no single step can go: every one is needed
            parts = std::min(parts * 2, size);
        }
    }
    return steps;
}

// Steps that are needed one by one may still go two at a time (a press that
// toggles a variable and another that toggles it back): every pair is tried
// out of a session short enough for it, and each success shrunk again.
std::vector<SessionStep> without_pairs(std::vector<SessionStep> steps, const StillShows &still_shows) {
    constexpr size_t most_for_pairs = 24;
    for (bool reduced = true; reduced && steps.size() > 2 && steps.size() <= most_for_pairs;) {
        reduced = false;
        for (size_t i = 0; i < steps.size() && !reduced; ++i)
            for (size_t j = i + 1; j < steps.size() && !reduced; ++j) {
                std::vector<SessionStep> candidate;
                for (size_t k = 0; k < steps.size(); ++k)
                    if (k != i && k != j)
                        candidate.push_back(steps[k]);
                if (still_shows(candidate)) {
                    steps = fewest_steps(std::move(candidate), still_shows);
                    reduced = true;
                }
            }
    }
    return steps;
}

// Plainer values to try in place of v, plainest first.
std::vector<double> plainer_values(double v) {
    std::vector<double> out = {0.0, 1.0, -1.0};
    if (isfinite(v)) {
        out.push_back(trunc(v));
        for (double unit = 1e15; unit >= 1; unit /= 10)
            if (fabs(v) >= unit)
                out.push_back(trunc(v / unit) * unit);
    }
    return out;
}

// A plain value is shorter to write: 0 before 1 before 45 before 45.5.
bool plainer(double candidate, double v) {
    if (!isfinite(v))
        return isfinite(candidate);
    if (candidate == v)
        return false;
    if (candidate == 0 || v == 0)
        return candidate == 0;
    const bool whole = trunc(candidate) == candidate;
    if (whole != (trunc(v) == v))
        return whole;
    return fabs(candidate) < fabs(v);
}

} // namespace

std::vector<SessionStep> shrink_session(std::vector<SessionStep> steps, const StillShows &still_shows) {
    steps = without_pairs(fewest_steps(std::move(steps), still_shows), still_shows);
    for (SessionStep &step : steps) {
        if (step.kind != SessionStep::set)
            continue;
        for (double candidate : plainer_values(step.value)) {
            if (!plainer(candidate, step.value))
                continue;
            const double was = step.value;
            step.value = candidate;
            if (still_shows(steps))
                break;
            step.value = was;
        }
    }
    // A hold that a click does the same as becomes one; else it is held for
    // as few frames (2, 4, 8 ...) as still show the finding.
    for (SessionStep &step : steps) {
        if (step.kind != SessionStep::hold)
            continue;
        const SessionStep was = step;
        step.kind = SessionStep::click;
        step.frames = 1;
        if (still_shows(steps))
            continue;
        step = was;
        for (int frames = 2; frames < was.frames; frames *= 2) {
            step.frames = frames;
            if (still_shows(steps))
                break;
            step.frames = was.frames;
        }
    }
    return steps;
}

} // namespace gaugebench
