// The warnings an author allows, each with the reason given: by --allow RULE
// on the line, or by an "allow RULE: REASON" line of the module's project
// file. An allowed warning is still reported, marked allowed with its reason,
// and fails nothing, --strict or not. An error cannot be allowed: the host
// meets it whatever the author intends.
#pragma once

#include <string>

namespace gaugebench {

// Allows the rule; false with why if it is no rule, or an error.
bool allow_rule(const std::string &id, const std::string &reason, std::string &why);

// The reason the rule is allowed for ("" when given without one); null if it
// is not allowed.
const std::string *allowed_reason(const std::string &id);

} // namespace gaugebench
