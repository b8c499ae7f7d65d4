// When two runs show the same finding: their report lines alike but for how
// many calls a callback or routine had taken ("the 40th call of its
// callback"), which shrinking changes as it drops steps.
#pragma once

#include <string>

namespace gaugebench {

// The line with every "the Nth call of " taken out.
std::string finding_signature(const std::string &line);

} // namespace gaugebench
