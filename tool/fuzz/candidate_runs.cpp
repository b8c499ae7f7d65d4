// Replaying candidates in fresh children.
#include "candidate_runs.h"

#include <windows.h>

#include "finding_signature.h"
#include "script_writer.h"
#include "session_children.h"
#include "temporary_files.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

CandidateRuns::CandidateRuns(std::string module, Arguments child_args, const std::string &finding)
    : module_(std::move(module)), child_args_(std::move(child_args)), finding_(finding_signature(finding)),
      script_(temporary_file_path(L"gbc")) {}

CandidateRuns::~CandidateRuns() {
    if (!script_.empty())
        DeleteFileW(system_path(script_).c_str());
}

bool CandidateRuns::still_shows(const std::vector<SessionStep> &steps) {
    const std::string text = script_text({}, steps);
    auto known = tried_.find(text);
    if (known != tried_.end())
        return known->second;
    ++runs_;
    std::string why;
    bool shows = false;
    if (!script_.empty() && write_file(script_, text.data(), text.size(), why)) {
        Arguments args = {"--replay", script_};
        args.insert(args.end(), child_args_.begin(), child_args_.end());
        const std::string line = run_session_child(module_, args, false).finding;
        shows = finding_signature(line) == finding_;
        if (shows)
            lines_[text] = line;
    }
    tried_[text] = shows;
    return shows;
}

} // namespace gaugebench

namespace gaugebench {

std::string CandidateRuns::finding_of(const std::vector<SessionStep> &steps) const {
    auto found = lines_.find(script_text({}, steps));
    return found == lines_.end() ? "" : found->second;
}

} // namespace gaugebench
