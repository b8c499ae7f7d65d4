// When two runs show the same finding: a call that did not return, by its
// report line alike but for how many calls a callback or routine had taken
// ("the 40th call of its callback") and for the value a callback was given
// (", given 12"), which shrinking changes as it drops steps and plainer
// values; a rule's finding ("PATH: warning: RULE: RECORD: what") by its rule
// and record, since what it says names the value that shrinking makes plain;
// one of the module's whole stay, which names no record ("PATH: warning:
// RULE: 3 GDI objects more each frame, ..."), by its rule.
#pragma once

#include <string>

namespace gaugebench {

// What two lines must share to show the same finding.
std::string finding_signature(const std::string &line);

} // namespace gaugebench
