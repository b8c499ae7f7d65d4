/*
 * Turns a finished ScriptOutcome into text, as JSON or as JUnit XML. Both functions walk the
 * verdicts in their stored order and return the whole document as one string, writing no file
 * themselves. Text from outside goes through json_utf8 or xml_text, and a new field must do the
 * same.
 */
#include "script_report.h"

#include "json_text.h"
#include "xml_text.h"

namespace gaugebench {

std::string script_json(const std::string &script, const std::string &module,
                        const ScriptOutcome &outcome) {
    // json_utf8 supplies the quotes around its text, so none are added here; the fixed verdict and
    // level words get theirs by hand.
    std::string out = "{\"script\": " + json_utf8(script) + ", \"module\": " + json_utf8(module) +
                      ", \"lines\": [";
    // Empty before the first entry and a comma from then on, so no comma trails the last one; it
    // is reset for the second list.
    const char *comma = "";
    for (const ExpectVerdict &v : outcome.verdicts) {
        out += std::string(comma) + "\n  {\"line\": " + std::to_string(v.line) +
               ", \"command\": " + json_utf8(v.command) + ", \"verdict\": \"" +
               (v.passed ? "passed" : "failed") + "\", \"expected\": " + json_utf8(v.expected) +
               ", \"seen\": " + json_utf8(v.seen) + "}";
        comma = ",";
    }
    // The line break is left out for an empty list, which then reads [].
    out += std::string(outcome.verdicts.empty() ? "" : "\n") + "], \"passed\": " +
           std::to_string(outcome.passed) + ", \"failed\": " + std::to_string(outcome.failed) +
           ", \"findings\": [";
    comma = "";
    for (const auto &[module_path, f] : outcome.findings) {
        out += std::string(comma) + "\n  {\"module\": " + json_utf8(module_path) + ", \"rule\": " +
               json_utf8(f.rule->id) + ", \"level\": \"" + bench::level_word(f.rule->level) +
               "\", \"message\": " + json_utf8(f.what) + "}";
        comma = ",";
    }
    out += std::string(outcome.findings.empty() ? "" : "\n") + "]}\n";
    return out;
}

std::string script_junit(const std::string &script, const std::string &module,
                         const ScriptOutcome &outcome) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    out += "  <testsuite name=\"" + xml_text(script) + "\" tests=\"" +
           std::to_string(outcome.verdicts.size()) + "\" failures=\"" + std::to_string(outcome.failed) +
           "\" errors=\"0\">\n";
    for (const ExpectVerdict &v : outcome.verdicts) {
        // The line number keeps test cases apart when a script repeats a command, as in "12:
        // expect lamp 0x6A on".
        out += "    <testcase name=\"" + xml_text(std::to_string(v.line) + ": " + v.command) +
               "\" classname=\"" + xml_text(module) + "\"";
        if (v.passed) {
            out += "/>\n";
            continue;
        }
        // Built unescaped and escaped where it is written, once as the attribute and once as the
        // element's text.
        const std::string message =
            script + ":" + std::to_string(v.line) + ": expected " + v.expected + ", saw " + v.seen;
        out += ">\n      <failure message=\"" + xml_text(message) + "\">" + xml_text(message) +
               "</failure>\n    </testcase>\n";
    }
    return out + "  </testsuite>\n</testsuites>\n";
}

} // namespace gaugebench
