// The runs that shrinking asks for: which of a list of candidate sessions is
// the first that still shows the finding. The candidates are replayed by
// children that serve one candidate after another, each on the module
// freshly loaded (candidate_server.h), as many children playing at once as
// there are processors; a candidate that meets a finding (a fault or hang
// above all) ends its child, and one started beforehand and waiting takes
// its turn while a new one starts. The first candidate in
// the list's order that shows the finding wins, whichever ends first, so
// that the session left is the same for a seed however the runs fall.
// A finding shows again when its report line is alike but for call numbers.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "candidate_channel.h"
#include "command_line.h"
#include "session_shrinking.h"
#include "session_step.h"

namespace gaugebench {

class CandidateRuns {
public:
    // child_args: what every replay child is given besides its channel
    // (--simulation, --strict); players: how many children play at once.
    CandidateRuns(std::string module, Arguments child_args, const std::string &finding, unsigned players);
    ~CandidateRuns();
    CandidateRuns(const CandidateRuns &) = delete;
    CandidateRuns &operator=(const CandidateRuns &) = delete;

    // The place of the first candidate that still shows the finding; the
    // list's size when none does. A candidate tried before is not run again.
    size_t first_that_shows(const Candidates &candidates);
    bool still_shows(const std::vector<SessionStep> &steps) { return first_that_shows({steps}) == 0; }
    // The finding's line as the run of these steps gave it (they were tried
    // and showed it); empty if they were not tried.
    std::string finding_of(const std::vector<SessionStep> &steps) const;
    // How many candidates were run, in each list those up to the first that
    // showed the finding (the runs beside them that it made needless are
    // not counted): the same for a seed.
    int runs() const { return runs_; }

private:
    struct Worker;
    static DWORD WINAPI work(void *worker);
    bool open_channel();
    void start_workers(size_t candidates);
    // A child's end while it played `claim`, with the finding it met.
    void judge(LONG claim, const std::string &finding);
    // True when every candidate before the first that shows has its verdict.
    bool batch_done(LONG count) const;

    std::string module_;
    Arguments child_args_;
    std::string finding_;  // its signature
    unsigned players_, children_;
    CandidateChannel channel_;
    bool channel_open_ = false;
    volatile bool failed_ = false;
    LONG batch_ = 0;
    std::vector<std::string> batch_texts_;  // the open batch's candidates, as scripts
    std::vector<std::unique_ptr<Worker>> workers_;
    CRITICAL_SECTION lock_;
    std::map<std::string, bool> tried_;
    std::map<std::string, std::string> lines_;  // of the candidates that showed it
    int runs_ = 0;
};

} // namespace gaugebench
