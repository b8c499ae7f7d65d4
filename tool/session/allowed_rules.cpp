#include "allowed_rules.h"

#include <map>

#include "rules.h"

namespace gaugebench {

namespace {

std::map<std::string, std::string> &allowed() {
    static std::map<std::string, std::string> rules;
    return rules;
}

} // namespace

bool allow_rule(const std::string &id, const std::string &reason, std::string &why) {
    const bench::Rule *rule = bench::find_rule(id);
    if (!rule) {
        why = "\"" + id + "\" is no rule (gaugebench rules lists them)";
        return false;
    }
    if (rule->level == bench::RuleLevel::error) {
        why = id + " is an error, which cannot be allowed: " + rule->why;
        return false;
    }
    // The first reason given stands: the line's comes before the file's.
    allowed().emplace(id, reason);
    return true;
}

const std::string *allowed_reason(const std::string &id) {
    const auto found = allowed().find(id);
    return found == allowed().end() ? nullptr : &found->second;
}

} // namespace gaugebench
