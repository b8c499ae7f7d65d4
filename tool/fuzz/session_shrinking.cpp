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

std::vector<SessionStep> fewest_steps(std::vector<SessionStep> steps, const FirstThatShows &first_that_shows) {
    size_t parts = 2;
    while (steps.size() >= 2) {
        const size_t size = steps.size();
        parts = std::min(parts, size);
        // One part alone, then everything but one part.
        Candidates candidates;
        std::vector<bool> complements;
        for (int complement = 0; complement < 2; ++complement) {
            if (!complement && parts == size)
                continue;  // single steps alone come again as the complements' last step
            for (size_t p = 0; p < parts; ++p) {
                const size_t from = p * size / parts, to = (p + 1) * size / parts;
                std::vector<SessionStep> candidate = part(steps, from, to, !complement);
                if (!candidate.empty()) {
                    candidates.push_back(std::move(candidate));
                    complements.push_back(complement != 0);
                }
            }
        }
        const size_t first = first_that_shows(candidates);
        if (first < candidates.size()) {
            steps = std::move(candidates[first]);
            parts = complements[first] ? std::max<size_t>(parts - 1, 2) : 2;
            continue;
        }
        if (parts >= size)
            break;  // no single step can go: every one is needed
        parts = std::min(parts * 2, size);
    }
    return steps;
}

// Steps that are needed one by one may still go two at a time (a press that
// toggles a variable and another that toggles it back): every pair is tried
// out of a session short enough for it, and each success shrunk again.
std::vector<SessionStep> without_pairs(std::vector<SessionStep> steps, const FirstThatShows &first_that_shows) {
    constexpr size_t most_for_pairs = 24;
    while (steps.size() > 2 && steps.size() <= most_for_pairs) {
        Candidates candidates;
        for (size_t i = 0; i < steps.size(); ++i)
            for (size_t j = i + 1; j < steps.size(); ++j) {
                std::vector<SessionStep> candidate;
                for (size_t k = 0; k < steps.size(); ++k)
                    if (k != i && k != j)
                        candidate.push_back(steps[k]);
                candidates.push_back(std::move(candidate));
            }
        const size_t first = first_that_shows(candidates);
        if (first >= candidates.size())
            break;
        steps = fewest_steps(std::move(candidates[first]), first_that_shows);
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

// The steps with step `at` replaced by each of `replacements`, in their
// order; the first that still shows is kept.
void first_replacement(std::vector<SessionStep> &steps, size_t at, const std::vector<SessionStep> &replacements,
                       const FirstThatShows &first_that_shows) {
    Candidates candidates;
    for (const SessionStep &replacement : replacements) {
        candidates.push_back(steps);
        candidates.back()[at] = replacement;
    }
    const size_t first = candidates.empty() ? 0 : first_that_shows(candidates);
    if (first < candidates.size())
        steps[at] = replacements[first];
}

} // namespace

std::vector<SessionStep> shrink_session(std::vector<SessionStep> steps, const FirstThatShows &first_that_shows) {
    steps = without_pairs(fewest_steps(std::move(steps), first_that_shows), first_that_shows);
    for (size_t at = 0; at < steps.size(); ++at) {
        const SessionStep was = steps[at];
        std::vector<SessionStep> replacements;
        if (was.kind == SessionStep::set) {
            for (double candidate : plainer_values(was.value))
                if (plainer(candidate, was.value)) {
                    replacements.push_back(was);
                    replacements.back().value = candidate;
                }
        } else if (was.kind == SessionStep::hold) {
            // A hold that a click does the same as becomes one; else it is
            // held for as few frames (2, 4, 8 ...) as still show the finding.
            replacements.push_back(was);
            replacements.back().kind = SessionStep::click;
            replacements.back().frames = 1;
            for (int frames = 2; frames < was.frames; frames *= 2) {
                replacements.push_back(was);
                replacements.back().frames = frames;
            }
        }
        first_replacement(steps, at, replacements, first_that_shows);
    }
    return steps;
}

std::vector<SessionStep> shrink_session(std::vector<SessionStep> steps, const StillShows &still_shows) {
    return shrink_session(std::move(steps), [&](const Candidates &candidates) {
        size_t i = 0;
        while (i < candidates.size() && !still_shows(candidates[i]))
            ++i;
        return i;
    });
}

} // namespace gaugebench
