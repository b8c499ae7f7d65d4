// The page that fuzz shares with the children that replay shrinking's
// candidates, and their wake-up events, all under a name of the tool's own.
//
// The tool opens one list of candidates at a time (a batch): it writes them
// into the batch's file, one after another behind a separator line, sets
// count and first_shown to the list's size, each verdict to pending, then
// the claim word to the batch's number and 0, and wakes every child. Each
// child claims the next candidate by raising the claim word, as long as the
// candidate comes before the first one known to show the finding, and plays
// it on the module freshly loaded:
//   - no finding: it writes the verdict "passed" and claims the next one (or
//     ends, when the module stays loaded after its unload);
//   - a finding: it says so on its output and ends, or the finding (a fault,
//     a hang) ends it; the tool then judges the finding of the candidate the
//     child was playing and writes its verdict, "shown" or "not shown".
// Verdicts and claims carry the batch's number, so that a child still busy
// with a candidate of a list that is closed cannot write into the next.
//
// More children are started than may play at once: a child takes one of
// most_players turns before it claims, and keeps it while it finds
// candidates to claim. The others wait ready, their start made, and one of
// them takes the turn of a child that a finding ended, as the tool gives
// that turn back.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

inline constexpr int candidate_slots = 64;          // children at once, at most
inline constexpr LONG most_candidates = 1 << 15;    // in one batch
inline constexpr LONG claim_place_bits = 15;        // the claim word: batch << 15 | place
inline constexpr LONG no_candidate = -1;

enum CandidateVerdict : LONG { verdict_pending = 0, verdict_passed = 1, verdict_shown = 2, verdict_not_shown = 3 };

struct CandidatePage {
    volatile LONG stop;         // the children end
    volatile LONG claim;        // batch << claim_place_bits | the next place to claim
    volatile LONG count;        // the candidates of the open batch
    volatile LONG first_shown;  // the place of the first known to show it; count: none yet
    LONG most_players;          // children that play at once
    volatile LONG players;      // turns taken
    volatile LONG holding[candidate_slots];  // each child's turn: 1 while it holds one
    volatile LONG playing[candidate_slots];  // each child's claim (as the claim word), no_candidate between
    volatile LONG claims[candidate_slots];   // how many candidates each slot's children claimed
    volatile LONG verdicts[most_candidates]; // batch << 2 | CandidateVerdict
};

inline LONG batch_of_claim(LONG claim) { return LONG(ULONG(claim) >> claim_place_bits); }
inline LONG place_of_claim(LONG claim) { return claim & ((1 << claim_place_bits) - 1); }
inline LONG batch_tag(LONG batch) { return batch & ((1 << (31 - claim_place_bits)) - 1); }
inline LONG verdict_word(LONG batch, CandidateVerdict verdict) { return LONG(ULONG(batch_tag(batch)) << 2) | verdict; }

// The separator between two candidates in a batch's file.
extern const char candidate_separator[];  // "# candidate"

class CandidateChannel {
public:
    CandidateChannel() = default;
    ~CandidateChannel();
    CandidateChannel(const CandidateChannel &) = delete;
    CandidateChannel &operator=(const CandidateChannel &) = delete;

    // The tool's side: a new channel under a fresh name, with `slots`
    // wake-up events, `players` of its children playing at once.
    bool create(int slots, int players, std::string &why);
    // A child's side: the channel the tool named, the batches' files, and
    // its own slot's event.
    bool open(const std::string &name, const std::string &files, int slot, std::string &why);

    const std::string &name() const { return name_; }
    const std::string &files() const { return files_; }
    CandidatePage &page() const { return *page_; }
    // The file that holds batch `batch`'s candidates.
    std::string batch_file(LONG batch) const;
    // The tool's side: every child woken. A child's side: its slot's event.
    void wake_all() const;
    HANDLE wake_event(int slot) const { return wake_[slot]; }
    // Set whenever a verdict is written.
    HANDLE answered() const { return answered_; }

private:
    bool map(std::string &why);

    std::string name_, files_;
    HANDLE mapping_ = nullptr, answered_ = nullptr;
    HANDLE wake_[candidate_slots] = {};
    int slots_ = 0, own_slot_ = -1;
    CandidatePage *page_ = nullptr;
};

} // namespace gaugebench
