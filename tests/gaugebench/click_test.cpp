// "gaugebench click" at the edge cases of a module's mouse-area list: the
// event, the group found, its help id and the cursor, as the panel's tables
// give them; and the text form of one click.
// Usage: click_test <gaugebench.exe> <module name> <module path>
#include <stdio.h>

#include <string>

#include "check.h"
#include "module_expectations.h"
#include "tool_run.h"

namespace {

constexpr size_t clicks_at_once = 2;

std::string field(const std::string &json, const std::string &name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return "(missing)";
    const size_t start = at + key.size();
    return json.substr(start, json.find_first_of(",}", start) - start);
}

// The child area the click meets: the first child of the group holding the event.
const ExpectedArea *child_with(const ModuleExpectation &m, int group, uint32_t event) {
    for (size_t i = size_t(group) + 1; i < m.areas.size() && m.areas[i].kind == 2; ++i)
        if (m.areas[i].event_id == event)
            return &m.areas[i];
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: click_test <gaugebench.exe> <module name> <module path>\n");
        return 2;
    }
    const std::string tool = argv[1], path = argv[3];
    const ModuleExpectation *m = expectation_for(argv[2]);
    if (!check(m != nullptr, "no expectations for %s", argv[2]))
        return check_summary("click_test");

    // Every click in a run of its own, a few at a time: the JSON form of
    // each, then the text form of the first that sends an event.
    std::vector<std::vector<std::string>> runs;
    for (const ClickCase &c : m->clicks)
        runs.push_back({"click", "--json", path, std::to_string(c.x), std::to_string(c.y)});
    const ClickCase *with_event = nullptr;
    for (const ClickCase &c : m->clicks)
        if (c.event_id) {
            with_event = &c;
            runs.push_back({"click", path, std::to_string(c.x), std::to_string(c.y)});
            break;
        }
    const std::vector<ToolResult> results = run_tools_together(tool, runs, clicks_at_once);

    for (size_t i = 0; i < m->clicks.size(); ++i) {
        const ClickCase &c = m->clicks[i];
        const ToolResult &r = results[i];
        const std::string event = c.event_id ? std::to_string(c.event_id) : "null";
        const std::string group = c.group >= 0 ? "{\"index\": " + std::to_string(c.group) : "null";
        const uint32_t help = c.group >= 0 ? m->areas[c.group].help_id : 0;
        const ExpectedArea *child = c.event_id ? child_with(*m, c.group, c.event_id) : nullptr;
        const std::string cursor = std::to_string(child ? child->cursor : -1);
        const size_t group_at = r.out.find("\"group\": ");
        check(r.exit_code == 0 && field(r.out, "event_id") == event &&
                  group_at != std::string::npos && r.out.compare(group_at + 9, group.size(), group) == 0 &&
                  field(r.out, "help_id") == std::to_string(help) && field(r.out, "cursor") == cursor,
              "%s: click at %d, %d (%s): expected event %s, group %d, help %u, cursor %s; saw %s%s",
              m->module_name, c.x, c.y, c.what, event.c_str(), c.group, help, cursor.c_str(),
              r.out.c_str(), r.err.c_str());
    }

    // The text form names the event in hex and decimal, and the area hit.
    if (with_event) {
        const ClickCase &c = *with_event;
        const ToolResult &r = results.back();
        char event[64];
        snprintf(event, sizeof event, "  event: 0x%X (%u)\n", c.event_id, c.event_id);
        check(r.exit_code == 0 && holds(r.out, event) &&
                  holds(r.out, "  group: " + std::to_string(c.group) + ", parent, x "),
              "%s: text of click at %d, %d: %s", m->module_name, c.x, c.y, r.out.c_str());
    }
    return check_summary("click_test");
}
