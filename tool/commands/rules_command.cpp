// "gaugebench rules [--json]": the bench's table of rules, the ids that
// check's messages carry.
#include "allowed_rules.h"
#include "commands.h"
#include "gauge_bench.h"
#include "json_text.h"
#include "text_format.h"
#include "tool_output.h"
#include "command_options.h"
#include "usage_error.h"

namespace gaugebench {

const char rules_usage[] =
    "usage: gaugebench rules [--json]\n"
    "\n"
    "Lists every rule that check (and every other command) judges a module by:\n"
    "its id, which each message names, its level and what the host would do\n"
    "with a module that breaks it. An error fails the check (exit code 1); a\n"
    "warning is printed as PATH: warning: RULE: ... and fails it only with\n"
    "check --strict; one allowed (--allow RULE, or an allow line of a project\n"
    "file given by --config) is marked so, with its reason. --json prints {\"rules\": [{\"id\", \"level\", \"why\"}, ...],\n"
    "\"text_buffer_size\": N}, N the bytes of the buffer each readout's\n"
    "formatter is given.\n";

int rules_command(const Arguments &args) {
    bool json = false;
    std::vector<std::string> plain;
    std::string why;
    const CommandSyntax syntax{{{"--json", "", set_flag(json)}}, 0, 0, ""};
    if (!read_command_line(syntax, args, plain, why))
        return usage_error("rules", why);
    const auto &rules = bench::rules();
    std::string out;
    if (json) {
        out = "{\"rules\": [";
        for (size_t i = 0; i < rules.size(); ++i)
        {
            const std::string *reason = allowed_reason(rules[i].id);
            out += std::string(i ? ",\n  " : "\n  ") + "{\"id\": " + json_utf8(rules[i].id) +
                   ", \"level\": \"" + bench::level_word(rules[i].level) + "\", \"why\": " +
                   json_utf8(rules[i].why) +
                   (reason ? ", \"allowed\": " + json_utf8(*reason) : std::string()) + "}";
        }
        out += format("\n], \"text_buffer_size\": %u}\n", unsigned(bench::GaugeHost::text_buffer_size));
    } else {
        size_t width = 0;
        for (const bench::Rule &rule : rules)
            width = std::max(width, std::string(rule.id).size());
        for (const bench::Rule &rule : rules) {
            const std::string *reason = allowed_reason(rule.id);
            const std::string allowed = !reason ? "" : reason->empty() ? " (allowed)" : " (allowed: " + *reason + ")";
            out += format("%-*s  %-7s  %s%s\n", int(width), rule.id, bench::level_word(rule.level), rule.why,
                          allowed.c_str());
        }
        out += format("\nEach readout's formatter writes into a text buffer of %u bytes, which ends where\n"
                      "a page without access begins.\n",
                      unsigned(bench::GaugeHost::text_buffer_size));
    }
    write_out(out);
    return exit_ok;
}

} // namespace gaugebench
