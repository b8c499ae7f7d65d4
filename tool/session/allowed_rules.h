// The warnings an author allows, each with the reason given: by --allow RULE
// on the line, or by an "allow RULE: REASON" line of the module's project
// file. An allowed warning is still reported, marked allowed with its reason,
// and fails nothing, --strict or not. An error cannot be allowed: the host
// meets it whatever the author intends.
//
// The line's allowances hold for every module of the run; a project file's
// hold for its module only, and give way to the next module's.
#pragma once

#include <string>

namespace gaugebench {

enum class AllowedBy { line, project_file };

// False with why if the id is no rule, or an error's.
bool rule_can_be_allowed(const std::string &id, std::string &why);

// Allows the rule; false with why if it is no rule, or an error.
bool allow_rule(const std::string &id, const std::string &reason, std::string &why,
                AllowedBy by = AllowedBy::line);

// Forgets what the last module's project file allowed.
void forget_project_allowances();

// The reason the rule is allowed for ("" when given without one); null if it
// is not allowed. The line's reason comes before the file's.
const std::string *allowed_reason(const std::string &id);

} // namespace gaugebench
