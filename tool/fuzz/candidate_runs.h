// The runs that shrinking asks for: whether a candidate session still shows
// the finding, each candidate written to a scratch script and replayed in a
// fresh child, so that a fault or hang in one candidate ends that child only.
// A finding shows again when its report line is alike but for call numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "command_line.h"
#include "session_step.h"

namespace gaugebench {

class CandidateRuns {
public:
    // child_args: what every replay child is given besides the script
    // (--simulation, --strict).
    CandidateRuns(std::string module, Arguments child_args, const std::string &finding);
    ~CandidateRuns();
    CandidateRuns(const CandidateRuns &) = delete;
    CandidateRuns &operator=(const CandidateRuns &) = delete;

    bool still_shows(const std::vector<SessionStep> &steps);
    // The finding's line as the run of these steps gave it (they were tried
    // and showed it); empty if they were not tried.
    std::string finding_of(const std::vector<SessionStep> &steps) const;
    // How many children have run; a candidate tried before is not run again.
    int runs() const { return runs_; }

private:
    std::string module_;
    Arguments child_args_;
    std::string finding_;  // its signature
    std::string script_;   // the scratch script, in the temporary folder
    std::map<std::string, bool> tried_;
    std::map<std::string, std::string> lines_;  // of the candidates that showed it
    int runs_ = 0;
};

} // namespace gaugebench
