// The bench's rules: every check that the bench and the tool make of a gauge
// module, each with an id that every message carries, its level and what the
// host would do with a module that breaks it.
//
// An error is against the format or a fault of the module's code: the module
// is refused, or the run that met it ends. A warning is within the format but
// shows wrong or cannot be reached in the host; the run goes on. An unread
// finding says what the bench passed over without judging it (an element of
// a kind whose record it does not read): no verdict either way.
//
// The bench notes a warning as a Finding. Two kinds of rule give findings:
//   - record rules (mouse areas, fonts, the gauge's width, elements of
//     kinds the bench does not read) read the loaded
//     module's records and run no module code: judged once as load()
//     succeeds, GaugeHost::record_findings() holds them;
//   - call rules (callbacks' results and texts, slow calls, records written
//     by module code) are judged at each call the bench makes into the
//     module, once the host has asked for them with watch_calls(true), and
//     kept until taken: GaugeHost::take_call_findings().
// check_rules() gives both at once: what a command asks after each step of
// a session (a click, a value set, a frame) on a loaded, installed gauge.
// A call that does not return is an error of its own (call_rule()): the
// call's result says so, and the tool's guard ends the run with its line.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>
#include <vector>

namespace bench {

class GaugeHost;

enum class RuleLevel { error, warning, unread };

struct Rule {
    const char *id;     // "area-outside-parent": what every message of the rule carries
    RuleLevel level;
    const char *why;    // one line: what the host would do
};

// Every rule, errors first, then warnings, then what is unread; each id once.
const std::vector<Rule> &rules();
// The rule with that id; null for none.
const Rule *find_rule(std::string_view id);
// "error", "warning" or "unread".
const char *level_word(RuleLevel level);
// " [id]": how an error message ends with the id of the rule it broke.
std::string rule_tag(const char *id);

struct CallResult;
// The rule a call that did not return broke: "call-faulted", "call-outside-code",
// "forbidden-entry", "text-buffer-overrun" (a fault in a text buffer's guard
// page); "bench-failed" for a call the bench could not make.
const char *call_rule(const CallResult &result);

// A value as the reports write it: the fewest digits that read back as it
// (number_text.h).
std::string value_text(double value);

// Bytes that come from a module, quoted as the reports quote them: every
// byte outside printable ASCII (and the quote and backslash) as \u00XX.
std::string quoted_bytes(const char *bytes, size_t count);

// One warning (or, for a call rule of error level, one error) met in a module.
struct Finding {
    const Rule *rule;
    std::string what;   // names the record first: "mouse area 4: x 120 to 130 lies outside ..."
};

// The record rules over a loaded module (no module code runs); load() keeps
// what they find in the host.
std::vector<Finding> record_findings(const GaugeHost &host);

// The host's record findings (each time), then every call finding it has
// kept since they were last taken (each once in a load).
std::vector<Finding> check_rules(GaugeHost &host);

// A frame of the host at 18 frames a second: a call that takes longer makes
// the picture stutter.
constexpr double frame_ms = 55.0;

} // namespace bench
