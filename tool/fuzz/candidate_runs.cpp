// Lists of candidates handed to serving children through the candidate
// channel, and their verdicts gathered in the list's order.
#include "candidate_runs.h"

#include <algorithm>
#include <set>

#include "finding_signature.h"
#include "script_writer.h"
#include "session_children.h"
#include "tool_output.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

struct CandidateRuns::Worker {
    CandidateRuns *runs;
    int slot;
    HANDLE thread = nullptr;
};

// Each child that plays has one waiting beside it, ready to take its turn.
CandidateRuns::CandidateRuns(std::string module, Arguments child_args, const std::string &finding, unsigned players)
    : module_(std::move(module)), child_args_(std::move(child_args)), finding_(finding_signature(finding)),
      players_(std::clamp<unsigned>(players, 1, candidate_slots / 2)), children_(players_ * 2) {
    InitializeCriticalSection(&lock_);
}

CandidateRuns::~CandidateRuns() {
    if (channel_open_) {
        CandidatePage &page = channel_.page();
        EnterCriticalSection(&lock_);
        page.count = 0;
        page.first_shown = -1;
        page.stop = 1;
        LeaveCriticalSection(&lock_);
        channel_.wake_all();
        for (const auto &worker : workers_)
            if (worker->thread) {
                WaitForSingleObject(worker->thread, INFINITE);
                CloseHandle(worker->thread);
            }
        DeleteFileW(system_path(channel_.batch_file(batch_)).c_str());
    }
    DeleteCriticalSection(&lock_);
}

// Each worker keeps one serving child going in its slot until the runs
// stop: a child that ended while it played a candidate has that candidate
// judged by what it met, and a new child takes the next.
DWORD WINAPI CandidateRuns::work(void *given) {
    Worker &worker = *static_cast<Worker *>(given);
    CandidateRuns &runs = *worker.runs;
    CandidatePage &page = runs.channel_.page();
    int ended_idle = 0;
    while (!page.stop) {
        const LONG claims_before = page.claims[worker.slot];
        page.playing[worker.slot] = no_candidate;
        Arguments args = {"--serve", runs.channel_.name(), runs.channel_.files(), std::to_string(worker.slot)};
        args.insert(args.end(), runs.child_args_.begin(), runs.child_args_.end());
        const SessionRun run = run_session_child(runs.module_, args, false);
        const LONG claim = page.playing[worker.slot];
        if (page.holding[worker.slot]) {
            // The turn it held goes to a child that waits.
            page.holding[worker.slot] = 0;
            InterlockedDecrement(&page.players);
            runs.channel_.wake_all();
        }
        if (run.started && claim != no_candidate) {
            runs.judge(claim, run.finding.empty() ? run.killed : run.finding);
            ended_idle = 0;
            continue;
        }
        if (run.started && page.claims[worker.slot] != claims_before) {
            ended_idle = 0;  // it ended after a candidate passed: the module stayed loaded
            continue;
        }
        if (run.started && !page.stop && ++ended_idle < 3)
            continue;
        if (!page.stop) {
            // A child that cannot start, or ends before it claims anything,
            // again and again, cannot serve: the shrinking stops here.
            const std::string why = run.started ? run.errors : run.why;
            print_err("gaugebench fuzz: the child that replays candidates %s: %s\n",
                      run.started ? "ended before its first" : "cannot start", why.c_str());
            runs.failed_ = true;
            SetEvent(runs.channel_.answered());
        }
        return 0;
    }
    return 0;
}

bool CandidateRuns::open_channel() {
    std::string why;
    if (!channel_.create(int(children_), int(players_), why)) {
        print_err("gaugebench fuzz: %s\n", why.c_str());
        failed_ = true;
        return false;
    }
    channel_open_ = true;
    return true;
}

// Children are started as lists long enough for them come: two for each of
// the candidates that may play at once (one plays, one waits ready).
void CandidateRuns::start_workers(size_t candidates) {
    const size_t wanted = std::min<size_t>(children_, 2 * std::min<size_t>(candidates, players_));
    while (workers_.size() < wanted) {
        workers_.push_back(std::make_unique<Worker>(Worker{this, int(workers_.size())}));
        workers_.back()->thread = CreateThread(nullptr, 0, &CandidateRuns::work, workers_.back().get(), 0, nullptr);
    }
}

void CandidateRuns::judge(LONG claim, const std::string &finding) {
    CandidatePage &page = channel_.page();
    const LONG batch = batch_of_claim(claim), place = place_of_claim(claim);
    EnterCriticalSection(&lock_);
    if (batch == batch_tag(batch_) && place < page.count &&
        page.verdicts[place] == verdict_word(batch, verdict_pending)) {
        const bool shows = finding_signature(finding) == finding_;
        page.verdicts[place] = verdict_word(batch, shows ? verdict_shown : verdict_not_shown);
        if (shows) {
            lines_[batch_texts_[size_t(place)]] = finding;
            if (place < page.first_shown)
                page.first_shown = place;
        }
    }
    LeaveCriticalSection(&lock_);
    SetEvent(channel_.answered());
}

bool CandidateRuns::batch_done(LONG count) const {
    const CandidatePage &page = channel_.page();
    const LONG before = std::min(count, LONG(page.first_shown));
    for (LONG i = 0; i < before; ++i)
        if (page.verdicts[i] == verdict_word(batch_, verdict_pending))
            return false;
    return true;
}

size_t CandidateRuns::first_that_shows(const Candidates &candidates) {
    // What is known already; then the others before the first known to show
    // it, each text once.
    size_t known_first = candidates.size();
    std::vector<std::string> texts;
    for (size_t i = 0; i < candidates.size() && known_first == candidates.size(); ++i) {
        texts.push_back(script_text({}, candidates[i]));
        const auto known = tried_.find(texts.back());
        if (known != tried_.end() && known->second)
            known_first = i;
    }
    std::vector<size_t> unknown;
    std::set<std::string> listed;
    for (size_t i = 0; i < known_first; ++i)
        if (!tried_.count(texts[i]) && listed.insert(texts[i]).second)
            unknown.push_back(i);
    if (unknown.empty())
        return known_first;
    if (failed_ || (!channel_open_ && !open_channel()))
        return candidates.size();
    start_workers(unknown.size());
    CandidatePage &page = channel_.page();
    // The claim word holds places below most_candidates - 1.
    const size_t largest = size_t(most_candidates) - 1;
    for (size_t from = 0; from < unknown.size(); from += largest) {
        const LONG count = LONG(std::min(unknown.size() - from, largest));
        // The batch's file, then the page, then the claim word that opens it.
        std::string file;
        std::vector<std::string> batch_texts;
        for (LONG i = 0; i < count; ++i) {
            batch_texts.push_back(texts[unknown[from + size_t(i)]]);
            file += std::string(candidate_separator) + "\n" + batch_texts.back();
        }
        std::string why;
        if (!write_file(channel_.batch_file(batch_ + 1), file.data(), file.size(), why)) {
            write_err(why + "\n");
            return candidates.size();
        }
        EnterCriticalSection(&lock_);
        DeleteFileW(system_path(channel_.batch_file(batch_)).c_str());
        ++batch_;
        batch_texts_ = std::move(batch_texts);
        for (LONG i = 0; i < count; ++i)
            page.verdicts[i] = verdict_word(batch_, verdict_pending);
        page.count = count;
        page.first_shown = count;
        InterlockedExchange(&page.claim, LONG(ULONG(batch_tag(batch_)) << claim_place_bits));
        LeaveCriticalSection(&lock_);
        channel_.wake_all();
        while (!batch_done(count) && !failed_)
            WaitForSingleObject(channel_.answered(), 200);
        // Closed: no more claims, and what still plays of it is abandoned.
        EnterCriticalSection(&lock_);
        const LONG first = page.first_shown;
        page.count = 0;
        page.first_shown = -1;
        for (LONG i = 0; i < count; ++i) {
            const LONG verdict = page.verdicts[i];
            if (verdict != verdict_word(batch_, verdict_pending))
                tried_[batch_texts_[size_t(i)]] = verdict == verdict_word(batch_, verdict_shown);
        }
        LeaveCriticalSection(&lock_);
        if (failed_)
            return candidates.size();
        runs_ += first < count ? first + 1 : count;
        if (first < count)
            return unknown[from + size_t(first)];
    }
    return known_first;
}

std::string CandidateRuns::finding_of(const std::vector<SessionStep> &steps) const {
    auto found = lines_.find(script_text({}, steps));
    return found == lines_.end() ? "" : found->second;
}

} // namespace gaugebench
