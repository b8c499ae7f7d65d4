// Every rule of "gaugebench rules", shown by a module that breaks it: each
// damaged module is checked alone and must give its rule's line, a warning as
// "PATH: warning: RULE: ..." with exit code 0 (1 under --strict), what the
// bench passes over unjudged as "PATH: unread: RULE: ..." alike, an error as
// a line that names the record and ends with " [RULE]", exit code 1 (2 for a
// file that cannot be read). The table must hold a case for every rule the
// program lists, at the level it lists. Besides: the JSON forms of rules and
// of a check's findings, a formatter that writes one byte past its buffer
// caught at the write, a callback's fault ending with the value it was
// given, and a module without a mistake passing --strict.
// Usage: rules_test <gaugebench.exe> <rule fixtures> <fault fixtures> <bench fixtures> <work dir>
#include <windows.h>

#include <stdio.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "tool_run.h"

namespace {

struct RuleCase {
    const char *rule;
    const char *level;      // as "rules" lists it
    const char *file;       // RULES/, FAULTS/, BENCH/ or WORK/ and the file
    const char *words;      // what the line says after "PATH: " (warnings: after the rule's id)
    unsigned long exit_code;
};

constexpr RuleCase cases[] = {
    // Warnings: within the format, shown wrong or unreachable.
    {"gauge-width-zero", "warning", "RULES/rule.gauge_width_zero.gau", "GaugeHeader: width 0", 0},
    {"area-outside-parent", "warning", "RULES/rule.area_outside_parent.gau",
     "mouse area 2: x 2 to 5, y 0 to 5 reaches outside its parent, mouse area 1 (x 0 to 3, y 0 to 5)", 0},
    {"area-outside-gauge", "warning", "RULES/rule.area_outside_gauge.gau",
     "mouse area 0: x 0 to 11, y 0 to 5 reaches outside the gauge (x 0 to 7, y 0 to 5)", 0},
    {"area-unreachable", "warning", "RULES/rule.area_unreachable.gau",
     "mouse area 3: x 1 to 2, y 1 to 2: every click there meets mouse area 2 first", 0},
    {"area-zero-size", "warning", "RULES/rule.area_zero_size.gau",
     "mouse area 2: width 0, height 6: it holds no pixel", 0},
    {"font-empty", "warning", "RULES/rule.font_empty.gau",
     "element 2 (child 2 of the root): its font name is empty", 0},
    {"font-not-installed", "warning", "RULES/rule.font_not_installed.gau",
     "element 2 (child 2 of the root): its font \"Taviron Nowhere Sans\" is not installed on this machine", 0},
    {"result-not-finite", "warning", "RULES/rule.lamp_nan.gau",
     "element 1 (child 1 of the root): its callback at 0x", 0},
    {"text-too-long", "warning", "RULES/rule.text_too_long.gau",
     " wrote \"12345\" (5 characters) for 0, longer than its char_count 3", 0},
    {"text-unterminated", "warning", "RULES/rule.text_unterminated.gau",
     " left its text without a terminating zero in its 64-byte buffer for 0", 0},
    {"call-slow", "warning", "RULES/rule.call_slow.gau", " ms, longer than a frame (55 ms)", 0},
    {"record-written", "warning", "RULES/rule.record_written.gau",
     "element 1 (child 1 of the root): its position.x changed from 0 to 3 in element 1 (child 1 "
     "of the root): its callback at 0x", 0},
    {"gdi-objects-grow", "warning", "FAULTS/fault.leaks_pens.gau",
     "3 GDI objects more each frame, 300 after 100 frames", 0},
    {"user-objects-grow", "warning", "FAULTS/fault.leaks_menus.gau",
     "1 USER object more each frame, 100 after 100 frames", 0},
    {"handles-grow", "warning", "FAULTS/fault.leaks_handles.gau", "1 handle more each frame, 100 after 100 frames", 0},
    {"memory-grow", "warning", "FAULTS/fault.leaks_memory.gau",
     "256 KB of memory more each frame, 25,600 KB after 100 frames", 0},
    // Errors met in a call.
    {"text-buffer-overrun", "error", "RULES/rule.text_overrun.gau",
     "element 2 (child 2 of the root): its callback at 0x", 1},
    {"text-buffer-underrun", "error", "RULES/rule.text_underrun.gau",
     ": the formatter wrote before the start of its 64-byte text buffer, given 0", 1},
    {"text-buffer-underrun", "error", "RULES/rule.text_underrun_far.gau",
     " faulted: access violation writing 0x", 1},
    {"call-faulted", "error", "RULES/rule.lamp_faults_second.gau",
     "element 1 (child 1 of the root): the 2nd call of its callback at 0x", 1},
    {"call-outside-code", "error", "FAULTS/fault.callback_in_data.gau",
     "element 1 (child 1 of the root): its callback at 0x", 1},
    {"forbidden-entry", "error", "FAULTS/fault.forbidden_in_draw.gau",
     "GaugeHeader.draw at 0x", 1},
    {"call-overran", "error", "FAULTS/fault.readout_loops.gau",
     "element 2 (child 2 of the root): its callback at 0x", 1},
    {"process-ended", "error", "FAULTS/fault.ends_process.gau",
     "element 1 (child 1 of the root): its callback at 0x", 1},
    {"call-broke-convention", "error", "FAULTS/fault.lamp_leaves_direction_flag.gau",
     "element 1 (child 1 of the root): its callback at 0x", 1},
    {"left-behind", "error", "FAULTS/fault.handler_left.gau",
     "the module's unload left its vectored exception handler at 0x", 1},
    {"process-state-changed", "error", "FAULTS/fault.changes_process_state.gau",
     " changed the process's current folder from ", 1},
    {"second-life-differs", "error", "FAULTS/fault.second_life.gau",
     "second life: element 1 (child 1 of the root): index 1 for 0, 2 for 1; its first life gave ", 1},
    {"gdi-objects-limit", "error", "FAULTS/fault.pens_past_limit.gau",
     "12,500 GDI objects held after 25 frames, past the 10,000 a process may hold", 1},
    {"user-objects-limit", "error", "FAULTS/fault.menus_past_limit.gau",
     "12,500 USER objects held after 25 frames, past the 10,000 a process may hold", 1},
    {"address-space-limit", "error", "FAULTS/fault.commits_address_space.gau",
     " MB of memory committed after 25 frames, and no free part of the process's address space larger than ", 1},
    // Errors in the records.
    {"export-missing", "error", "BENCH/bench.no_linkage.gau", "the module exports no Linkage", 1},
    {"pointer-outside-module", "error", "BENCH/bench.child_outside_module.gau",
     "element 2 (child 2 of the root) at 0x00000010 lies outside the module", 1},
    {"list-unterminated", "error", "BENCH/bench.children_unterminated.gau",
     "element 0 (the root): children array has no null terminator inside the module: its "
     "terminating null may be missing", 1},
    {"list-unterminated", "error", "RULES/rule.children_run_on.gau",
     "element 0 (the root): its children list runs into the element record at 0x", 1},
    {"no-gauge", "error", "BENCH/bench.no_gauge.gau", "Linkage.gauges lists no gauge", 1},
    {"no-services-entry", "error", "BENCH/bench.no_services_entry.gau",
     "ImportTable has no entry for the PanelServices table (id 0x0F)", 1},
    {"record-read-only", "error", "BENCH/bench.read_only_element.gau", " lies in read-only memory", 1},
    {"root-not-image", "error", "BENCH/bench.root_not_static.gau", "element 0 (the root): kind ", 1},
    {"element-repeated", "error", "BENCH/bench.element_cycle.gau", " again; an element appears in the tree only once", 1},
    {"mouse-list-unknown", "error", "BENCH/bench.no_install_mouse_areas.gau",
     "GaugeHeader.install made no install_mouse_areas call", 1},
    {"mouse-kind-unknown", "error", "BENCH/bench.unknown_mouse_kind.gau", " is not a mouse-area kind", 1},
    {"mouse-list-grammar", "error", "BENCH/bench.unclosed_root.gau", " still open", 1},
    {"area-size-negative", "error", "BENCH/bench.negative_width.gau", "mouse area 2: width -3 is negative", 1},
    {"area-overflow", "error", "BENCH/bench.x_overflow.gau",
     "mouse area 2: x 2147483645 + width 4 overflows a 32-bit integer", 1},
    {"bitmap-missing", "error", "BENCH/bench.missing_background.gau",
     "bitmap resource 100 of element 0 (the root) is missing from the module", 1},
    {"bitmap-missing", "error", "RULES/rule.lamp_bitmap_missing.gau",
     "element 1 (child 1 of the root): bitmap resource 201: no bitmap 201: error 1814 (the module "
     "has no bitmap with that number)", 1},
    {"bitmap-unreadable", "error", "BENCH/bench.bitmap_short.gau",
     "bitmap resource 100 of element 0 (the root): 12 bytes, too short for a bitmap header", 1},
    // What the bench passes over: an element of a kind it does not read.
    {"element-kind-unread", "unread", "BENCH/bench.unread_kinds.gau",
     "element 1 (child 1 of the root): the bench does not read elements of kind 1 (it reads 0, 2 and 4), "
     "so this element's own fields and callbacks are not judged", 0},
    // The file itself.
    {"file-unreadable", "error", "WORK/missing.gau", "cannot read the file: there is no such file", 2},
    {"not-a-module", "error", "WORK/text.gau", "not a Windows module (no MZ and PE header)", 2},
    {"module-load", "error", "WORK/cut.gau", "cannot load the module: Windows error ", 1},
    {"dll-missing", "error", "FAULTS/fault.imports_missing_dll.gau",
     "needs nosuch.dll, which is not installed: Windows refuses to load the module (error 126)", 1},
    {"import-missing", "error", "FAULTS/fault.imports_missing_name.gau",
     "imports GetTickCount128 from KERNEL32.dll, which does not export it: Windows refuses to load "
     "the module (error 127)", 1},
};

// The rules the tool's commands cannot meet: the bench's own callers'
// mistakes, and its own failure.
const std::set<std::string> not_met_by_a_module = {"module-not-loaded", "bench-failed"};

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The one line of the output that starts with `head`; empty if none or more.
std::string line_starting(const std::string &out, const std::string &head) {
    std::string found;
    int n = 0;
    for (const std::string &line : lines_of(out))
        if (line.rfind(head, 0) == 0) {
            found = line;
            ++n;
        }
    return n == 1 ? found : "";
}

bool ends_with(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Where the cases' files lie: RULES/, FAULTS/, BENCH/ and WORK/ in their names.
struct Folders {
    std::string rules, faults, bench, work, tool;

    std::string path_of(const std::string &file) const {
        std::string p = replaced(file, "RULES", rules);
        p = replaced(p, "FAULTS", faults);
        p = replaced(p, "BENCH", bench);
        return replaced(p, "WORK", work);
    }
};

// The table of rules, each rule once, at a level, with a why, and a case for each.
std::set<std::string> listed_rules(const std::string &tool) {
    // The table of rules, as JSON: each rule once, with a level and a why.
    const ToolResult listed = run_tool(tool, {"rules", "--json"});
    std::vector<std::string> strings;
    check(listed.exit_code == 0 && json_strings(listed.out, strings),
          "rules --json: exit code %lu, not one JSON document:\n%s", listed.exit_code, listed.out.c_str());
    check(holds(listed.out, "], \"text_buffer_size\": 64}"), "rules --json: no text_buffer_size 64:\n%s",
          listed.out.c_str());
    std::vector<std::pair<std::string, std::string>> rules;  // id and level
    for (size_t i = 0; i + 5 < strings.size(); ++i)
        if (strings[i] == "id" && strings[i + 2] == "level" && strings[i + 4] == "why") {
            rules.push_back({strings[i + 1], strings[i + 3]});
            check(!strings[i + 5].empty(), "rule %s: no why", strings[i + 1].c_str());
        }
    check(rules.size() > 30, "rules --json lists %u rules", unsigned(rules.size()));
    const ToolResult text = run_tool(tool, {"rules"});
    std::set<std::string> ids;
    for (const auto &[id, level] : rules) {
        check(ids.insert(id).second, "rule %s listed twice", id.c_str());
        check(level == "error" || level == "warning" || level == "unread", "rule %s: level \"%s\"", id.c_str(), level.c_str());
        check(text.exit_code == 0 && holds(text.out, id + " ") && holds(text.out, " " + level + " "),
              "rules: no row for %s", id.c_str());
        bool shown = not_met_by_a_module.count(id) > 0;
        for (const RuleCase &c : cases)
            if (id == c.rule) {
                shown = true;
                check(level == c.level, "rule %s: listed as %s, the case expects %s", c.rule, level.c_str(),
                      c.level);
            }
        check(shown, "rule %s: no module in the table shows it", id.c_str());
    }

    return ids;
}

// Each damaged module checked alone gives its rule's line; the guarded
// buffer and the second call's fault named as they happened.
void each_rule_shown(const Folders &f, const std::set<std::string> &ids) {
    const std::string &tool = f.tool;
    auto path_of = [&](const std::string &file) { return f.path_of(file); };
    // Each damaged module checked alone, four at a time.
    std::vector<std::vector<std::string>> runs;
    for (const RuleCase &c : cases)
        runs.push_back({"check", "--time-limit", "1", path_of(c.file)});
    const std::vector<ToolResult> results = run_tools_together(tool, runs, 4);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RuleCase &c = cases[i];
        const ToolResult &r = results[i];
        const std::string path = path_of(c.file);
        check(ids.count(c.rule), "%s: the rule %s is not listed", c.file, c.rule);
        check(r.exit_code == c.exit_code, "%s: exit code %lu, expected %lu\n%s%s", c.file, r.exit_code,
              c.exit_code, r.out.c_str(), r.err.c_str());
        if (std::string(c.level) != "error") {
            // A module may hold several unread elements: the case names one of them whole.
            const std::string head = path + ": " + c.level + ": " + c.rule + ": ";
            const std::string line = line_starting(r.out, std::string(c.level) == "unread" ? head + c.words : head);
            check(holds(line, c.words), "%s: no one line \"%s: %s: ...%s...\" in:\n%s", c.file, c.level, c.rule,
                  c.words, r.out.c_str());
            check(holds(r.out, path + ": ok\n"), "%s: a %s finding is no failed check:\n%s", c.file, c.level,
                  r.out.c_str());
        } else {
            const std::string said = line_starting(c.exit_code == 2 ? r.err : r.out, path + ": ");
            check(holds(said, c.words) && ends_with(said, std::string(" [") + c.rule + "]"),
                  "%s: expected \"%s\" ending with [%s], saw \"%s\"\n%s%s", c.file, c.words, c.rule,
                  said.c_str(), r.out.c_str(), r.err.c_str());
        }
    }

    // The guarded buffer: the write of the 65th byte faults in the formatter's
    // own call, which the report names, with the buffer's size and the value.
    auto result_of = [&](const std::string &file) -> const ToolResult & {
        size_t i = 0;
        while (i + 1 < std::size(cases) && file != cases[i].file)
            ++i;
        return results[i];
    };
    const ToolResult &overrun = result_of("RULES/rule.text_overrun.gau");
    check(holds(overrun.out, "(rule.text_overrun.gau+0x") &&
              holds(overrun.out, " faulted: access violation writing 0x") &&
              holds(overrun.out, ": the formatter wrote past the end of its 64-byte text buffer (at its "
                                 "byte 64), given 0 [text-buffer-overrun]"),
          "one byte past the buffer:\n%s", overrun.out.c_str());
    check(holds(result_of("RULES/rule.text_underrun_far.gau").out,
                ": the formatter wrote before the start of its 64-byte text buffer (at its byte -5000), "
                "given 0 [text-buffer-underrun]"),
          "5000 bytes before the buffer:\n%s", result_of("RULES/rule.text_underrun_far.gau").out.c_str());
    const ToolResult &second = result_of("RULES/rule.lamp_faults_second.gau");
    check(holds(second.out, "(rule.lamp_faults_second.gau+0x") &&
              holds(second.out, " faulted: access violation reading 0x00000010"),
          "the second call's fault:\n%s", second.out.c_str());

}

// A callback's fault, of whichever rule, ends with the value it was given:
// under check (0 at a callback's first call, 1 at a lamp's second) and under
// run, whose script sets the variable before the first frame.
struct GivenCase {
    const char *rule;
    const char *file;
    const char *script; // empty: checked; else the steps run plays
    const char *end;    // how the finding's line ends
};

constexpr GivenCase given_cases[] = {
    {"call-slow", "RULES/rule.call_slow.gau", "", " longer than a frame (55 ms), given 0"},
    {"record-written", "RULES/rule.record_written.gau", "", "+0x1250), given 0"},
    {"call-overran", "FAULTS/fault.readout_loops.gau", "", " did not return within 1 s, given 0 [call-overran]"},
    {"call-faulted", "RULES/rule.lamp_faults_second.gau", "", ", given 1 [call-faulted]"},
    {"call-overran", "FAULTS/fault.readout_loops.gau", "set 0x11 7\nexpect text 0x11 \"000\"\n",
     " did not return within 1 s, given 7 [call-overran]"},
    {"text-buffer-overrun", "RULES/rule.text_overrun.gau", "set 0x11 -12.5\nexpect text 0x11 \"000\"\n",
     " (at its byte 64), given -12.5 [text-buffer-overrun]"},
    {"process-ended", "FAULTS/fault.ends_process.gau", "set 0x10 3\nexpect lamp 0x10 on\n",
     " ended the process with exit code 256 (0x100), given 3 [process-ended]"},
    {"process-state-changed", "FAULTS/fault.changes_process_state.gau", "set 0x10 3\nexpect lamp 0x10 on\n",
     ", given 3 [process-state-changed]"},
    {"call-broke-convention", "FAULTS/fault.lamp_leaves_direction_flag.gau", "set 0x10 3\nexpect lamp 0x10 on\n",
     " returned with the direction flag set, given 3 [call-broke-convention]"},
    {"call-outside-code", "FAULTS/fault.callback_in_data.gau", "set 0x10 2\nexpect lamp 0x10 on\n",
     " lies outside the module's code, given 2 [call-outside-code]"},
};

void callbacks_say_their_value(const Folders &f) {
    // The checked cases in one check, each script's in a run of its own.
    std::vector<std::vector<std::string>> runs = {{"check", "--time-limit", "1"}};
    std::vector<size_t> run_of;
    for (const GivenCase &c : given_cases) {
        if (!*c.script) {
            runs[0].push_back(f.path_of(c.file));
            run_of.push_back(0);
            continue;
        }
        const std::string script = f.work + "/given_" + std::to_string(runs.size()) + ".gbs";
        std::ofstream(script, std::ios::binary) << c.script;
        runs.push_back({"run", "--time-limit", "1", f.path_of(c.file), script});
        run_of.push_back(runs.size() - 1);
    }
    const std::vector<ToolResult> results = run_tools_together(f.tool, runs, 4);
    for (size_t i = 0; i < std::size(given_cases); ++i) {
        const GivenCase &c = given_cases[i];
        const ToolResult &r = results[run_of[i]];
        const std::string path = f.path_of(c.file);
        std::string said;
        for (const std::string &line : lines_of(r.out + r.err))
            if (line.rfind(path + ": ", 0) == 0 &&
                (holds(line, std::string("[") + c.rule + "]") || holds(line, std::string(": ") + c.rule + ": ")))
                said = line;
        check(ends_with(said, c.end), "%s%s: expected a %s line ending \"%s\", saw \"%s\"\n%s%s", c.file,
              *c.script ? " (run)" : "", c.rule, c.end, said.c_str(), r.out.c_str(), r.err.c_str());
    }
}

void drawing_names_the_rule(const Folders &f) {
    const std::string &tool = f.tool;
    auto path_of = [&](const std::string &file) { return f.path_of(file); };
    const std::string &work = f.work;
    // Drawing names the rule too: the lit lamp's missing picture.
    const std::string no_picture = path_of("RULES/rule.lamp_bitmap_missing.gau");
    const ToolResult drawn = run_tool(tool, {"draw", no_picture, "0x10=1", "-o", work + "/lit.png"});
    check(drawn.exit_code == 1 &&
              drawn.err == no_picture + ": element 1 (child 1 of the root): no bitmap 201: error 1814 (the "
                                        "module has no bitmap with that number) [bitmap-missing]\n",
          "draw with the lamp lit: exit code %lu\n%s", drawn.exit_code, drawn.err.c_str());

}

void strict_and_json(const Folders &f) {
    const std::string &tool = f.tool;
    auto path_of = [&](const std::string &file) { return f.path_of(file); };
    // --strict: a warning fails the check, and its verdict line says so (without
    // --strict the same module is ok); a module without a mistake passes.
    const std::string warned = path_of("RULES/rule.area_zero_size.gau");
    const std::string sound = path_of("RULES/rule.sound.gau");
    const ToolResult strict = run_tool(tool, {"check", "--strict", warned});
    check(strict.exit_code == 1 && holds(strict.out, warned + ": warning: area-zero-size: ") &&
              strict.out.rfind(warned + ": 1 warning, failed under --strict\n", 0) == 0,
          "--strict with a warning: exit code %lu\n%s", strict.exit_code, strict.out.c_str());
    const ToolResult lenient = run_tool(tool, {"check", warned});
    check(lenient.exit_code == 0 && lenient.out.rfind(warned + ": ok\n", 0) == 0,
          "a warning without --strict: exit code %lu\n%s", lenient.exit_code, lenient.out.c_str());
    // One call longer than a frame is no stutter: a loaded machine stretches
    // calls too. The same code slow again is (rule.call_slow, above).
    const std::string slow_once = path_of("RULES/rule.call_slow_once.gau");
    const ToolResult once = run_tool(tool, {"check", "--strict", slow_once});
    check(once.exit_code == 0 && !holds(once.out, "call-slow"), "one slow call under --strict: exit code %lu\n%s",
          once.exit_code, once.out.c_str());
    const ToolResult clean = run_tool(tool, {"check", "--strict", sound});
    check(clean.exit_code == 0 && !holds(clean.out, ": warning: ") && holds(clean.out, sound + ": ok\n"),
          "--strict without a mistake: exit code %lu\n%s%s", clean.exit_code, clean.out.c_str(),
          clean.err.c_str());
    const ToolResult both = run_tool(tool, {"check", "--strict", sound, warned});
    check(both.exit_code == 1, "--strict over both: exit code %lu", both.exit_code);


    // A check's findings in JSON: rule, level and message of each.
    const ToolResult json = run_tool(tool, {"check", "--json", warned, sound});
    check(json.exit_code == 0 && is_one_json_document(json.out) &&
              holds(json.out, "\"findings\": [{\"rule\": \"area-zero-size\", \"level\": \"warning\", "
                              "\"message\": \"mouse area 2: width 0, height 6: it holds no pixel\"}]") &&
              holds(json.out, "\"findings\": []}"),
          "check --json: exit code %lu\n%s", json.exit_code, json.out.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: rules_test <gaugebench.exe> <rule fixtures> <fault fixtures> "
                        "<bench fixtures> <work dir>\n");
        return 2;
    }
    const std::string tool = argv[1], work = argv[5];
    CreateDirectoryA(work.c_str(), nullptr);
    const Folders f = {argv[2], argv[3], argv[4], work, tool};
    auto path_of = [&](const std::string &file) { return f.path_of(file); };
    // The files that are no module, or one Windows refuses to load: the
    // sound module cut after its headers.
    std::ofstream(work + "/text.gau", std::ios::binary) << "not a module, only text\n";
    DeleteFileA((work + "/missing.gau").c_str());
    {
        std::ifstream in(path_of("RULES/rule.sound.gau"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(bytes.size() > 2048, "rule.sound.gau: %u bytes", unsigned(bytes.size()));
        std::ofstream(work + "/cut.gau", std::ios::binary) << bytes.substr(0, 1024);
    }

    each_rule_shown(f, listed_rules(tool));
    callbacks_say_their_value(f);
    drawing_names_the_rule(f);
    strict_and_json(f);
    return check_summary("rules_test");
}
