// Report lines compared without their call numbers, rule findings by rule and record.
#include "finding_signature.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>

namespace gaugebench {

namespace {

// The length of "the 40th call of " at `at`, or 0.
size_t call_number_at(const std::string &line, size_t at) {
    static const char head[] = "the ", tail[] = " call of ";
    if (line.compare(at, strlen(head), head) != 0)
        return 0;
    size_t end = at + strlen(head);
    const size_t digits = end;
    while (end < line.size() && isdigit(static_cast<unsigned char>(line[end])))
        ++end;
    if (end == digits || end + 2 > line.size())
        return 0;
    end += 2;  // st, nd, rd, th
    if (line.compare(end, strlen(tail), tail) != 0)
        return 0;
    return end + strlen(tail) - at;
}

// The length of ", given 12.5" (a callback's value) at `at`, or 0.
size_t given_value_at(const std::string &line, size_t at) {
    static const char head[] = ", given ";
    if (line.compare(at, strlen(head), head) != 0)
        return 0;
    const size_t end = line.find(' ', at + strlen(head));
    return (end == std::string::npos ? line.size() : end) - at;
}

} // namespace

std::string finding_signature(const std::string &line) {
    for (const char *level : {": warning: ", ": error: "}) {
        const size_t at = line.find(level);
        const size_t rule_end = at == std::string::npos ? at : line.find(": ", at + strlen(level));
        const size_t record_end = rule_end == std::string::npos ? rule_end : line.find(": ", rule_end + 2);
        if (record_end != std::string::npos)
            return line.substr(0, record_end);
        // A finding of the module's whole stay names no record: its rule.
        if (rule_end != std::string::npos)
            return line.substr(0, rule_end);
    }
    std::string out;
    for (size_t at = 0; at < line.size();) {
        const size_t skip = std::max(call_number_at(line, at), given_value_at(line, at));
        if (skip) {
            at += skip;
        } else {
            out += line[at++];
        }
    }
    return out;
}

} // namespace gaugebench
