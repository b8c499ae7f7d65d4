// "gaugebench check" on a finished module: exit code 0, and a report that
// shows every element and mouse area with the values the panel's tables
// give, what each callback answered, and every picture the elements name;
// --json gives one well-formed document with the same module in it, each
// lamp with what its callback answered for 0 and 1 and each area with its
// absolute box.
// Usage: check_test <gaugebench.exe> <module name> <module path>
#include <stdarg.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "module_expectations.h"
#include "tool_run.h"

namespace {

std::string format(const char *pattern, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string format(const char *pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string id(uint32_t value) { return value ? format("0x%X (%u)", value, value) : "none"; }

// The text the readout's formatter gives for 0, from the module's own table.
std::string text_for_zero(const ModuleExpectation &m, size_t element) {
    for (const FormatCase &c : m.formats)
        if (size_t(c.readout) == element && c.value == 0 && c.text)
            return c.text;
    return "?";
}

void check_elements(const ModuleExpectation &m, const std::string &report) {
    for (size_t i = 1; i < m.elements.size(); ++i) {
        const ExpectedElement &e = m.elements[i];
        const bool lamp = e.kind == 4;
        std::vector<std::string> parts = {
            format("%zu %s at (%d, %d), picture %d, image flags 0x%X, special flags 0x%X", i,
                   lamp ? "lamp" : "readout", e.x, e.y, e.resource_id, e.image_flags,
                   e.special_flags)};
        if (lamp) {
            parts.push_back(format("variable 0x%X (%u), picture_count 1, callback 0x", e.variable_id,
                                   e.variable_id));
            parts.push_back(": index -1 for 0, 0 for 1");
        } else {
            parts.push_back(format("variables 0x%X (%u), 0x0 (0), 0x0 (0)", e.variable_id, e.variable_id));
            parts.push_back(format("rectangle x %d to %d, y %d to %d (%d x %d), char_count %u", e.x,
                                   e.x + e.width - 1, e.y, e.y + e.height - 1, e.width, e.height,
                                   e.char_count));
            parts.push_back("font \"Courier New\", weight 400, charset 1, text flags 0x25");
            parts.push_back("colours fore 0x00DFDF3F, back 0x00000000, highlight 0x005C5C5C");
            parts.push_back("text \"" + text_for_zero(m, i) + "\" for 0");
        }
        for (const std::string &part : parts)
            check(holds(report, part), "%s, %s: the report lacks \"%s\"", m.module_name, e.name,
                  part.c_str());
        if (e.resource_id >= 0)
            check(holds(report, format("\n    %d: ", e.resource_id)), "%s, %s: bitmap %d not listed",
                  m.module_name, e.name, e.resource_id);
    }
}

// Each area's line, with its absolute box worked out from the table's
// stored boxes (a child's relative to its parent).
void check_areas(const ModuleExpectation &m, const std::string &report) {
    const char *kinds[] = {"end of list", "parent", "child", "end of parent"};
    std::vector<std::pair<int, int>> origins;
    for (size_t i = 0; i < m.areas.size(); ++i) {
        const ExpectedArea &a = m.areas[i];
        std::string line = format("%zu %s", i, kinds[a.kind]);
        const std::pair<int, int> origin = origins.empty() ? std::pair{0, 0} : origins.back();
        if (a.kind == 1 || a.kind == 2) {
            const int x = origin.first + a.x, y = origin.second + a.y;
            line += format(" box %d, %d, %d, %d", a.x, a.y, a.width, a.height);
            if (a.width > 0)
                line += format(", x %d to %d, y %d to %d", x, x + a.width - 1, y, y + a.height - 1);
            else if (i == 0) // a root area of all zero stands for the whole gauge
                line += format(", x 0 to %u, y 0 to ", m.width - 1);
            if (a.kind == 1 && i == 0 && a.width == 0) {
                check(holds(report, " " + line), "%s, the root area: the report lacks \"%s\"",
                      m.module_name, line.c_str());
                origins.push_back({0, 0});
                continue;
            }
            line += a.kind == 1 ? ", help id " + id(a.help_id)
                                : format(", cursor %d, mouse flags 0x%08X, event ", a.cursor,
                                         a.mouse_flags) + id(a.event_id);
            if (a.kind == 1)
                origins.push_back({x, y});
        } else if (a.kind == 3 && !origins.empty()) {
            origins.pop_back();
        }
        check(holds(report, " " + line + "\n"), "%s, mouse area %u: the report lacks \"%s\"",
              m.module_name, unsigned(i), line.c_str());
    }
}

// The JSON object that starts with `head` in the module's first entry, up
// to its closing brace (these objects hold none of their own); empty if none.
std::string json_object(const std::string &json, const std::string &head) {
    const size_t start = json.find(head);
    if (start == std::string::npos)
        return "";
    return json.substr(start, json.find('}', start) + 1 - start);
}

// Each lamp's answers and each area's absolute box (bounds inclusive, a
// child's box relative to its parent's corner; null for end records).
void check_json_values(const ModuleExpectation &m, const std::string &json) {
    for (size_t i = 1; i < m.elements.size(); ++i) {
        const ExpectedElement &e = m.elements[i];
        if (e.kind != 4)
            continue;
        const std::string object = json_object(json, format("{\"index\": %zu, \"parent\": 0, ", i));
        check(holds(object, format("\"variables\": [%u]", e.variable_id)) &&
                  holds(object, "\"index_for_0\": -1, \"index_for_1\": 0}"),
              "%s --json, %s: not the lamp's answers -1 for 0, 0 for 1: %s", m.module_name, e.name,
              object.c_str());
    }
    std::vector<std::pair<int, int>> origins;
    for (size_t i = 0; i < m.areas.size(); ++i) {
        const ExpectedArea &a = m.areas[i];
        const std::pair<int, int> origin = origins.empty() ? std::pair{0, 0} : origins.back();
        const int x = origin.first + a.x, y = origin.second + a.y;
        std::string box = "null";
        if (a.kind == 1 || a.kind == 2) {
            box = a.width > 0 ? format("[%d, %d, %d, %d]", x, y, x + a.width - 1, y + a.height - 1)
                              : "";  // a root area of all zero: the whole gauge, its height not tabled
            if (a.kind == 1)
                origins.push_back({x, y});
        } else if (a.kind == 3 && !origins.empty()) {
            origins.pop_back();
        }
        if (box.empty())
            continue;
        const std::string object = json_object(json, format("{\"index\": %zu, \"kind\": ", i));
        check(holds(object, "\"absolute_box\": " + box + ","),
              "%s --json, mouse area %u: absolute_box not %s: %s", m.module_name, unsigned(i), box.c_str(),
              object.c_str());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: check_test <gaugebench.exe> <module name> <module path>\n");
        return 2;
    }
    const std::string tool = argv[1], path = argv[3];
    const ModuleExpectation *m = expectation_for(argv[2]);
    if (!check(m != nullptr, "no expectations for %s", argv[2]))
        return check_summary("check_test");

    const ToolResult text = run_tool(tool, {"check", path});
    check(text.exit_code == 0, "%s: exit code %lu, stderr: %s", m->module_name, text.exit_code,
          text.err.c_str());
    check(text.out.rfind(path + ": ok\n", 0) == 0, "%s: the report begins \"%.60s\"", m->module_name,
          text.out.c_str());
    check(holds(text.out, format("gauge \"%s\", width %u, size %u x ", m->gauge_name, m->width,
                                 m->width)),
          "%s: gauge line missing", m->module_name);
    check_elements(*m, text.out);
    check_areas(*m, text.out);

    const ToolResult json = run_tool(tool, {"check", "--json", path, path});
    check(json.exit_code == 0, "%s --json: exit code %lu", m->module_name, json.exit_code);
    check(is_one_json_document(json.out), "%s --json: not one JSON document: %.200s", m->module_name,
          json.out.c_str());
    const std::string entry = "{\"path\": \"" + path + "\", \"verdict\": \"ok\"";
    const size_t first = json.out.find(entry);
    check(first != std::string::npos && json.out.find(entry, first + 1) != std::string::npos,
          "%s --json: two entries for the module expected", m->module_name);
    for (const ExpectedArea &a : m->areas)
        if (a.event_id)
            check(holds(json.out, format("\"event_id\": %u}", a.event_id)),
                  "%s --json: event %u missing", m->module_name, a.event_id);
    check_json_values(*m, json.out);
    return check_summary("check_test");
}
