// A module's resources over its stay: check runs 100 frames and warns of GDI
// and USER objects, handles and memory that grow frame after frame, with the
// growth per frame; past what a Windows process may hold, or with the
// address space used up, the module fails with an error naming it. run
// judges the same over its script's frames, in its lines and in --json, and
// fuzz --strict every 16 frames of its sessions. A
// sound module that makes and frees each frame's objects and memory, and
// keeps one object for its stay, is sound, in batches of 100 copies.
// Usage: resources_test <gaugebench.exe> <fixtures dir> <scratch dir> <AP_B path> <AP_A path>
#include <windows.h>

#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "tool_run.h"

namespace {

// A fixture and (part of) the line its check gives after its report, or
// instead of it.
struct CheckCase {
    const char *fixture;
    const char *line;  // after "PATH: "
};

constexpr CheckCase check_cases[] = {
    {"leaks_pens", "warning: gdi-objects-grow: 3 GDI objects more each frame, 300 after 100 frames"},
    {"leaks_menus", "warning: user-objects-grow: 1 USER object more each frame, 100 after 100 frames"},
    // Handles are counted by the handle table's first free slot, in which
    // wine's own work in the process may open one or two beside the module:
    // the growth a frame is the module's, the total within a few of it.
    {"leaks_handles", "warning: handles-grow: 1 handle more each frame, 10"},
    {"leaks_memory", "warning: memory-grow: 256 KB of memory more each frame, 25,600 KB after 100 frames"},
    {"pens_past_limit",
     "12,500 GDI objects held after 25 frames, past the 10,000 a process may hold [gdi-objects-limit]"},
    {"commits_address_space", " MB of memory committed after 25 frames, and no free part of the process's "
                              "address space larger than "},
};

// A script of 40 frames, each a set of the fixtures' lamp variable, then
// one expect that passes.
std::string frames_script(const std::string &scratch) {
    const std::string path = scratch + "/frames40.gbs";
    std::ofstream out(path, std::ios::binary);
    for (int frame = 0; frame < 40; ++frame)
        out << "set 0x10 " << (frame % 2) << "\n";
    out << "expect lamp 0x10 on\n";
    return path;
}

struct RunCase {
    const char *fixture;
    bool json;
    unsigned long code;
    const char *seen;  // in standard output, or with code 1 in standard error
};

const RunCase run_cases[] = {
    {"leaks_pens", false, 0,
     "fault.leaks_pens.gau: warning: gdi-objects-grow: 3 GDI objects more each frame, 120 after 40 frames\n"
     "1 passed, 0 failed\n"},
    {"leaks_menus", false, 0,
     "fault.leaks_menus.gau: warning: user-objects-grow: 1 USER object more each frame, 40 after 40 frames\n"},
    {"leaks_memory", true, 0,
     "\"rule\": \"memory-grow\", \"level\": \"warning\", \"message\": \"256 KB of memory more each frame, "
     "10,240 KB after 40 frames\"}"},
    {"pens_past_limit", false, 1,
     "fault.pens_past_limit.gau: 10,500 GDI objects held after 21 frames, past the 10,000 a process may hold "
     "[gdi-objects-limit]"},
    {"resources_returned", true, 0, "\"passed\": 1, \"failed\": 0, \"findings\": []}\n"},
};

// A line "MODULE: ..." that holds `part`.
bool has_line(const std::string &out, const std::string &module, const std::string &part) {
    for (const std::string &line : lines_of(out))
        if (line.rfind(module + ": ", 0) == 0 && holds(line, part))
            return true;
    return false;
}

// A line of the module's that judges its resources.
bool judged_on_resources(const std::string &out, const std::string &module) {
    for (const std::string &line : lines_of(out))
        if (line.rfind(module + ": ", 0) == 0 && (holds(line, "-grow: ") || holds(line, "-limit]")))
            return true;
    return false;
}

void check_fixtures(const std::string &tool, const std::string &fixtures, const std::string &ap_b,
                    const std::string &ap_a) {
    std::vector<std::string> args = {"check"};
    for (const CheckCase &c : check_cases)
        args.push_back(fixtures + "/fault." + c.fixture + ".gau");
    const std::string sound = fixtures + "/fault.resources_returned.gau";
    for (const std::string &module : {sound, ap_b, ap_a})
        args.push_back(module);
    const ToolResult r = run_tool(tool, args);
    check(r.exit_code == 1, "check of the resource fixtures: exit code %lu, want 1", r.exit_code);
    for (const CheckCase &c : check_cases) {
        const std::string path = fixtures + "/fault." + c.fixture + ".gau";
        check(has_line(r.out, path, c.line), "check %s: no line \"%s\" in:\n%s", c.fixture, c.line,
              r.out.c_str());
    }
    // The limits are errors: the module fails, its report not shown.
    check(!holds(r.out, fixtures + "/fault.pens_past_limit.gau: ok") &&
              !holds(r.out, fixtures + "/fault.commits_address_space.gau: ok"),
          "a module past a limit is reported ok:\n%s", r.out.c_str());
    check(holds(r.out, "[address-space-limit]"), "no address-space-limit error:\n%s", r.out.c_str());
    for (const std::string &module : {sound, ap_b, ap_a}) {
        check(holds(r.out, module + ": ok\n"), "%s is not ok:\n%s", module.c_str(), r.out.c_str());
        check(!judged_on_resources(r.out, module), "%s is judged on its resources:\n%s", module.c_str(),
              r.out.c_str());
    }
}

// Every script's run at once: its exit code and what it printed; and fuzz.
void run_scripts(const std::string &tool, const std::string &fixtures, const std::string &scratch) {
    const std::string script = frames_script(scratch);
    std::vector<std::vector<std::string>> calls;
    for (const RunCase &c : run_cases) {
        calls.push_back({"run", fixtures + "/fault." + c.fixture + ".gau", script});
        if (c.json)
            calls.back().push_back("--json");
    }
    // Beside them, fuzz --strict: the leaking module's growth found at the
    // first judgement, 16 frames in, and its session shrunk and written;
    // the sound module played for 3,000 steps without a finding.
    const std::string leaking = fixtures + "/fault.leaks_pens.gau";
    calls.push_back({"fuzz", leaking, "--strict", "--seed", "1", "--steps", "16", "-o", scratch});
    // Its steps are the limit, not the clock of a loaded machine.
    calls.push_back({"fuzz", fixtures + "/fault.resources_returned.gau", "--strict", "--seed", "1", "--steps",
                     "3000", "--seconds", "300", "-o", scratch});
    std::vector<ToolResult> results = run_tools_together(tool, calls, calls.size());
    const ToolResult sound_fuzz = results.back();
    results.pop_back();
    const ToolResult fuzz = results.back();
    results.pop_back();
    const std::string found =
        leaking + ": warning: gdi-objects-grow: 3 GDI objects more each frame, 48 after 16 frames";
    check(fuzz.exit_code == 1 && holds(fuzz.out, "finding after 16 steps: " + found),
          "fuzz of the leaking module: exit code %lu:\n%s%s", fuzz.exit_code, fuzz.out.c_str(), fuzz.err.c_str());
    std::ifstream written(scratch + "/fault.leaks_pens-fuzz-1.gbs");
    const std::string script_text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    check(holds(script_text, "# " + found + "\n"), "the fuzz script does not name the finding:\n%s",
          script_text.c_str());
    // Under --strict a call longer than a frame is a finding too: on a loaded
    // machine that is the machine's, not the module's resources, which are
    // what this run judges.
    const std::string fuzzed = sound_fuzz.out + sound_fuzz.err;
    const bool only_slow = sound_fuzz.exit_code == 1 && holds(fuzzed, ": warning: call-slow: ") &&
                           !holds(fuzzed, "-grow") && !holds(fuzzed, "-limit");
    check((sound_fuzz.exit_code == 0 && holds(sound_fuzz.out, "3000 steps") && holds(sound_fuzz.out, "no finding")) ||
              only_slow,
          "fuzz of the sound module: exit code %lu:\n%s%s", sound_fuzz.exit_code, sound_fuzz.out.c_str(),
          sound_fuzz.err.c_str());
    for (size_t i = 0; i < results.size(); ++i) {
        const RunCase &c = run_cases[i];
        const ToolResult &r = results[i];
        check(r.exit_code == c.code, "run %s: exit code %lu, want %lu (%s)", c.fixture, r.exit_code, c.code,
              r.err.c_str());
        const std::string &where = c.code == 1 ? r.err : r.out;
        check(holds(where, c.seen), "run %s: no \"%s\" in:\n%s", c.fixture, c.seen, where.c_str());
        if (c.json)
            check(is_one_json_document(r.out), "run --json %s: not one JSON document:\n%s", c.fixture,
                  r.out.c_str());
        if (c.code == 1)
            check(!holds(r.out, "passed"), "run %s: ends with a tally after the error:\n%s", c.fixture,
                  r.out.c_str());
    }
}

// 100 copies of the sound module, in four checks at once: every copy ok,
// none judged on its resources.
void sound_batch(const std::string &tool, const std::string &fixtures, const std::string &scratch) {
    const std::string original = fixtures + "/fault.resources_returned.gau";
    std::vector<std::vector<std::string>> calls(4, std::vector<std::string>{"check"});
    std::vector<std::string> copies;
    for (int copy = 0; copy < 100; ++copy) {
        copies.push_back(scratch + "/returned_" + std::to_string(copy) + ".gau");
        check(CopyFileA(original.c_str(), copies.back().c_str(), FALSE), "cannot copy %s", original.c_str());
        calls[size_t(copy) % calls.size()].push_back(copies.back());
    }
    const std::vector<ToolResult> results = run_tools_together(tool, calls, 4);
    for (const ToolResult &r : results)
        check(r.exit_code == 0, "check of sound copies: exit code %lu:\n%s%s", r.exit_code, r.out.c_str(),
              r.err.c_str());
    int sound = 0;
    for (size_t copy = 0; copy < copies.size(); ++copy) {
        const ToolResult &r = results[copy % results.size()];
        sound += holds(r.out, copies[copy] + ": ok\n") && !judged_on_resources(r.out, copies[copy]);
    }
    check(sound == 100, "%d of 100 sound copies judged sound", sound);
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: resources_test <gaugebench.exe> <fixtures> <scratch> <AP_B> <AP_A>\n");
        return 2;
    }
    const std::string tool = argv[1], fixtures = argv[2], scratch = argv[3], ap_b = argv[4], ap_a = argv[5];
    CreateDirectoryA(scratch.c_str(), nullptr);
    check_fixtures(tool, fixtures, ap_b, ap_a);
    run_scripts(tool, fixtures, scratch);
    sound_batch(tool, fixtures, scratch);
    return check_summary("resources_test");
}
