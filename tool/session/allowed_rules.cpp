/*
 * Keeps two maps from rule id to reason for the life of the process, one for the command line and
 * one for the project file. allow_rule fills them after checking the id, allowed_reason searches
 * them, and forget_project_allowances empties the second, which must happen before the next
 * module's file is read. There is no locking.
 */
#include "allowed_rules.h"

#include <map>

#include "rules.h"

namespace gaugebench {

namespace {

using Allowances = std::map<std::string, std::string>;

Allowances &allowed(AllowedBy by) {
    static Allowances line, project_file;
    return by == AllowedBy::line ? line : project_file;
}

} // namespace

bool rule_can_be_allowed(const std::string &id, std::string &why) {
    const bench::Rule *rule = bench::find_rule(id);
    if (!rule) {
        why = "\"" + id + "\" is no rule (gaugebench rules lists them)";
        return false;
    }
    if (rule->level == bench::RuleLevel::error) {
        why = id + " is an error, which cannot be allowed: " + rule->why;
        return false;
    }
    return true;
}

bool allow_rule(const std::string &id, const std::string &reason, std::string &why, AllowedBy by) {
    if (!rule_can_be_allowed(id, why))
        return false;
    // The first reason given stands.
    allowed(by).emplace(id, reason);
    return true;
}

void forget_project_allowances() { allowed(AllowedBy::project_file).clear(); }

// The pointer leads into the map: a project file's reason is gone after forget_project_allowances,
// while the line's entries are not removed.
const std::string *allowed_reason(const std::string &id) {
    for (AllowedBy by : {AllowedBy::line, AllowedBy::project_file}) {
        const auto found = allowed(by).find(id);
        if (found != allowed(by).end())
            return &found->second;
    }
    return nullptr;
}

} // namespace gaugebench
