// The serving child's loop: claim, play, answer.
#include "candidate_server.h"

#include "candidate_channel.h"
#include "command_line.h"
#include "gauge_bench.h"
#include "module_session.h"
#include "script_reader.h"
#include "session_player.h"
#include "tool_output.h"
#include "user_files.h"

namespace gaugebench {

namespace {

// A batch's candidates, read from its file once.
struct BatchSteps {
    LONG batch = -1;
    std::vector<std::vector<SessionStep>> candidates;
};

bool read_batch(const CandidateChannel &channel, LONG batch, BatchSteps &read) {
    if (read.batch == batch)
        return true;
    std::string text, why;
    if (!read_file(channel.batch_file(batch), text, why))
        return false;  // a batch closed and its file gone
    read = BatchSteps{batch, {}};
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        SessionStep step;
        if (line == candidate_separator)
            read.candidates.emplace_back();
        else if (!read.candidates.empty() && read_script_line(line, step, why))
            read.candidates.back().push_back(step);
    }
    return true;
}

// The next candidate of the open batch, claimed; no_candidate when none is left
// before the first one known to show the finding.
LONG claim_next(CandidatePage &page) {
    for (;;) {
        const LONG claim = page.claim;
        const LONG place = place_of_claim(claim);
        if (place >= page.count || place > page.first_shown || place + 1 >= (1 << claim_place_bits))
            return no_candidate;
        if (InterlockedCompareExchange(&page.claim, claim + 1, claim) == claim)
            return claim;
    }
}

// One of the turns to play, taken; false when every turn is taken.
bool take_turn(CandidatePage &page, int slot) {
    if (page.holding[slot])
        return true;
    page.holding[slot] = 1;
    if (InterlockedIncrement(&page.players) <= page.most_players)
        return true;
    InterlockedDecrement(&page.players);
    page.holding[slot] = 0;
    return false;
}

void give_turn(CandidatePage &page, int slot) {
    if (!page.holding[slot])
        return;
    InterlockedDecrement(&page.players);
    page.holding[slot] = 0;
}

// True when the candidate need not be played on: the tool stops, its
// batch is closed, or one before it shows the finding.
bool abandoned(const CandidatePage &page, LONG claim) {
    return page.stop || batch_of_claim(page.claim) != batch_of_claim(claim) ||
           place_of_claim(claim) > page.first_shown;
}

enum class Played { whole, abandoned, found, not_opened };

// One candidate on the module freshly loaded, its life ended and the module
// unloaded before this returns, so that what the unload does is the
// candidate's too.
Played play_candidate(const std::string &module, const Simulation &simulation, bool strict,
                      const std::vector<SessionStep> &steps, const CandidatePage &page, LONG claim,
                      std::optional<RuleFinding> &finding, std::string &why) {
    bench::GaugeHost host;
    if (!open_module(host, module, why))
        return Played::not_opened;
    start_gauge_or_end_run(host);
    SessionPlayer player(host, simulation, strict);
    Played played = Played::whole;
    for (const SessionStep &step : steps) {
        if (abandoned(page, claim)) {
            played = Played::abandoned;
            break;
        }
        if ((finding = player.play(step)))
            return Played::found;
    }
    stop_gauge_or_end_run(host);
    return played;
}

} // namespace

int serve_candidates(const std::string &module, const Simulation &simulation, bool strict,
                     const std::string &name, const std::string &files, int slot,
                     const std::function<void(const RuleFinding &)> &say_finding) {
    CandidateChannel channel;
    std::string why;
    if (!channel.open(name, files, slot, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    CandidatePage &page = channel.page();
    // A process's first drawing call loads the display driver, tens of
    // milliseconds: made before the first claim, so that a child started
    // while others play is ready when it claims.
    if (HDC dc = CreateCompatibleDC(nullptr))
        DeleteDC(dc);
    BatchSteps batch;
    while (!page.stop) {
        const LONG claim = take_turn(page, slot) ? claim_next(page) : no_candidate;
        if (claim == no_candidate) {
            // Nothing left to claim for any child until the tool wakes it:
            // a new batch, or a turn that a finding gave back.
            give_turn(page, slot);
            WaitForSingleObject(channel.wake_event(slot), INFINITE);
            continue;
        }
        page.playing[slot] = claim;
        InterlockedIncrement(&page.claims[slot]);
        const LONG place = place_of_claim(claim);
        if (!read_batch(channel, batch_of_claim(claim), batch) || size_t(place) >= batch.candidates.size()) {
            page.playing[slot] = no_candidate;
            continue;  // a batch closed meanwhile
        }
        std::optional<RuleFinding> finding;
        const Played played = play_candidate(module, simulation, strict, batch.candidates[size_t(place)], page, claim,
                                             finding, why);
        if (played == Played::not_opened) {
            print_err("%s: %s\n", module.c_str(), why.c_str());
            return exit_check_failed;
        }
        if (played == Played::found) {
            // Said for the tool, which judges it once the child has ended.
            say_finding(*finding);
            return exit_ok;
        }
        if (played == Played::whole)
            InterlockedCompareExchange(&page.verdicts[place], verdict_word(batch_of_claim(claim), verdict_passed),
                                       verdict_word(batch_of_claim(claim), verdict_pending));
        page.playing[slot] = no_candidate;
        SetEvent(channel.answered());
        if (bench::modules_stay_loaded())
            return exit_ok;  // the next load would not be a fresh one
    }
    return exit_ok;
}

} // namespace gaugebench
