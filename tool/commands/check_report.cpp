// The check's report. Each record (the gauge, an element, a mouse area, a
// bitmap) is described once, as fields that carry both their JSON member and
// their words; the text report writes the words, the path and verdict first,
// a child of a record two spaces further in under its parent, and the JSON
// report one object per module (the README gives its shape).
#include "check_report.h"

#include <stdio.h>

#include "allowed_rules.h"
#include "area_tree.h"
#include "command_line.h"
#include "element_kinds.h"
#include "json_text.h"
#include "text_format.h"

namespace gaugebench {

namespace {

// A module of several gauges numbers them: "gauge 2 \"Com1\", width 64, ...".
RecordDescription describe_gauge(const bench::GaugeHost &host) {
    const SIZE size = host.gauge_size();
    const std::string name = json_string(host.gauge()->name);
    const std::string place = host.gauge_count() > 1 ? std::to_string(host.selected_gauge() + 1) + " " : "";
    return {{"index", std::to_string(host.selected_gauge() + 1), 0, ""},
            {"name", name, 0, "gauge " + place + name},
            {"width", format("%u", host.gauge()->width), 0, format(", width %u", host.gauge()->width)},
            {"size", format("[%ld, %ld]", size.cx, size.cy), 0, format(", size %ld x %ld", size.cx, size.cy)}};
}

// Every element's header, then what its kind adds, then what it answered.
RecordDescription describe_element(const CheckedModule &m, const CheckedGauge &g, size_t element) {
    const bench::TreeElement &placed = m.host->elements()[element];
    const ElementHeader &e = *placed.header;
    const KindRow *kind = element_kind(e.kind);
    const std::string word = kind ? kind->word : "unknown";
    RecordDescription d = {
        {"index", std::to_string(element), 0, std::to_string(element)},
        {"parent", placed.parent ? std::to_string(*placed.parent) : "null", 0, ""},
        {"kind", json_string(word), 0, " " + word},
        {"position", format("[%d, %d]", e.position.x, e.position.y), 0,
         format(" at (%d, %d)", e.position.x, e.position.y)},
        {"picture", std::to_string(e.resource_id), 0, format(", picture %d", e.resource_id)},
        {"image_flags", format("%u", e.image_flags), 0, ", image flags " + hex(e.image_flags)},
        {"special_flags", format("%u", e.special_flags), 0, ", special flags " + hex(e.special_flags)}};
    if (kind)
        kind->describe(e, d);
    if (element < g.answers.size())
        d.insert(d.end(), g.answers[element].begin(), g.answers[element].end());
    return d;
}

std::string area_box_words(const PlacedArea &a) {
    if (!a.has_box)
        return "";
    return format(", x %d to %d, y %d to %d%s", a.left, a.right, a.top, a.bottom,
                  a.whole_gauge ? " (the whole gauge)" : "");
}

// A parent's words end with its help id, a child's with its cursor, flags
// and event; an end record has only its index and kind.
RecordDescription describe_area(const PlacedArea &a) {
    const MouseArea &r = *a.record;
    const bool parent = r.kind == mouse_parent, child = r.kind == mouse_child;
    const bool boxed = parent || child;
    auto words = [](bool shown, const std::string &text) { return shown ? text : std::string(); };
    return {
        {"index", std::to_string(a.index), 0, std::to_string(a.index)},
        {"kind", json_string(area_kind_name(r.kind)), 0, std::string(" ") + area_kind_name(r.kind)},
        {"depth", std::to_string(a.depth), 0, ""},
        {"box", format("[%d, %d, %d, %d]", r.box.x, r.box.y, r.box.width, r.box.height), 0,
         words(boxed, format(" box %d, %d, %d, %d", r.box.x, r.box.y, r.box.width, r.box.height))},
        {"absolute_box", a.has_box ? format("[%d, %d, %d, %d]", a.left, a.top, a.right, a.bottom) : "null",
         0, words(boxed, area_box_words(a))},
        {"cursor", std::to_string(r.cursor), 0, words(child, format(", cursor %d", r.cursor))},
        {"help_id", format("%u", r.help_id), 0,
         words(parent, ", help id " + (r.help_id ? id_text(r.help_id) : "none"))},
        {"mouse_flags", format("%u", r.mouse_flags), 0, words(child, format(", mouse flags 0x%08X", r.mouse_flags))},
        {"event_id", format("%u", r.event_id), 0,
         words(child, ", event " + (r.event_id ? id_text(r.event_id) : "none"))}};
}

RecordDescription describe_bitmap(const bench::BitmapResource &b) {
    return {{"id", std::to_string(b.id), 0, std::to_string(b.id)},
            {"width", std::to_string(b.width), 0, format(": %d x %d", b.width, b.height)},
            {"height", std::to_string(b.height), 0, ""},
            {"bits_per_pixel", std::to_string(b.bits_per_pixel), 0,
             format(", %d bits per pixel", b.bits_per_pixel)}};
}

// A record's words, its first line at `indent`, its detail lines two further in.
std::string text_of(const RecordDescription &record, size_t indent) {
    std::string out;
    const std::vector<std::string> lines = text_lines(record);
    for (size_t i = 0; i < lines.size(); ++i)
        out += std::string(indent + (i ? 2 : 0), ' ') + lines[i] + "\n";
    return out;
}

std::string json_array(const std::vector<RecordDescription> &records) {
    std::string out = "[";
    for (size_t i = 0; i < records.size(); ++i)
        out += (i ? ", " : "") + json_object(records[i]);
    return out + "]";
}

std::vector<RecordDescription> describe_elements(const CheckedModule &m, const CheckedGauge &g) {
    std::vector<RecordDescription> out;
    for (size_t e = 0; e < m.host->elements().size(); ++e)
        out.push_back(describe_element(m, g, e));
    return out;
}

std::vector<RecordDescription> describe_areas(const std::vector<PlacedArea> &areas) {
    std::vector<RecordDescription> out;
    for (const PlacedArea &a : areas)
        out.push_back(describe_area(a));
    return out;
}

std::vector<RecordDescription> describe_bitmaps(const CheckedModule &m) {
    std::vector<RecordDescription> out;
    for (const bench::BitmapResource &b : m.bitmaps)
        out.push_back(describe_bitmap(b));
    return out;
}

// The tree drawn depth first, each element under its parent, children in
// their order; the numbers are those of the breadth-first walk.
std::string element_tree_text(const CheckedModule &m, const std::vector<RecordDescription> &described) {
    const auto &elements = m.host->elements();
    std::vector<std::vector<size_t>> children(elements.size());
    for (size_t n = 1; n < elements.size(); ++n)
        children[*elements[n].parent].push_back(n);
    std::string out;
    std::vector<size_t> pending = {0};
    while (!pending.empty()) {
        const size_t n = pending.back();
        pending.pop_back();
        out += text_of(described[n], 4 + 2 * elements[n].depth);
        pending.insert(pending.end(), children[n].rbegin(), children[n].rend());
    }
    return out;
}

// "PATH: warning: area-outside-parent: mouse area 4: ...": one line a finding.
// An allowed warning: "PATH: allowed: RULE: WHAT (allowed: REASON)".
std::string finding_lines(const CheckedModule &m) {
    std::string out;
    for (const bench::Finding &f : m.findings) {
        const std::string *reason = allowed_reason(f.rule->id);
        const std::string level = reason ? "allowed" : bench::level_word(f.rule->level);
        const std::string why = !reason ? "" : reason->empty() ? " (allowed)" : " (allowed: " + *reason + ")";
        out += m.path + ": " + level + ": " + f.rule->id + ": " + f.what + why + "\n";
    }
    return out;
}

std::string json_findings(const CheckedModule &m) {
    std::string out = "[";
    for (size_t i = 0; i < m.findings.size(); ++i)
    {
        const std::string *reason = allowed_reason(m.findings[i].rule->id);
        out += std::string(i ? ", " : "") + "{\"rule\": " + json_utf8(m.findings[i].rule->id) +
               ", \"level\": \"" + bench::level_word(m.findings[i].rule->level) +
               "\", \"message\": " + json_utf8(m.findings[i].what) +
               (reason ? ", \"allowed\": " + json_utf8(*reason) : std::string()) + "}";
    }
    return out + "]";
}

} // namespace

int findings_code(const std::vector<bench::Finding> &findings, bool strict) {
    for (const bench::Finding &f : findings)
        if (f.rule->level == bench::RuleLevel::error || (strict && !allowed_reason(f.rule->id)))
            return exit_check_failed;
    return exit_ok;
}

// "2 warnings", "1 element unread", "1 warning and 2 elements unread".
std::string strict_count_words(size_t warnings, size_t unread) {
    const std::string warned = std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    const std::string passed_over = std::to_string(unread) + (unread == 1 ? " element" : " elements") + " unread";
    if (!unread)
        return warned;
    return warnings ? warned + " and " + passed_over : passed_over;
}

namespace {

// The warnings and unread elements that --strict fails a module for: those
// not allowed.
struct StrictCounts {
    size_t warnings = 0, unread = 0;
    bool any() const { return warnings || unread; }
};

StrictCounts strict_counts(const CheckedModule &m) {
    StrictCounts counts;
    for (const bench::Finding &f : m.findings) {
        const bool allowed = allowed_reason(f.rule->id) != nullptr;
        counts.warnings += f.rule->level == bench::RuleLevel::warning && !allowed;
        counts.unread += f.rule->level == bench::RuleLevel::unread && !allowed;
    }
    return counts;
}

} // namespace

std::string text_report(const CheckedModule &m, bool strict) {
    const StrictCounts counts = strict_counts(m);
    std::string out = m.path + ": ok\n";
    if (strict && counts.any())
        out = m.path + ": " + strict_count_words(counts.warnings, counts.unread) + ", failed under --strict\n";
    for (const CheckedGauge &g : m.gauges) {
        m.host->select_gauge(g.index);
        out += text_of(describe_gauge(*m.host), 2);
        out += "  elements:\n" + element_tree_text(m, describe_elements(m, g));
        out += "  mouse areas (absolute boxes in gauge pixels, bounds inclusive):\n";
        for (const PlacedArea &a : place_areas(*m.host))
            out += text_of(describe_area(a), 4 + 2 * a.depth);
    }
    out += "  bitmap resources:\n";
    for (const RecordDescription &b : describe_bitmaps(m))
        out += text_of(b, 4);
    return out + finding_lines(m);
}

// "gauges" lists every gauge with its elements and areas; "gauge",
// "elements" and "mouse_areas" are the first gauge's, as for a module of one.
std::string json_report(const CheckedModule &m, bool strict) {
    std::string gauges, first;
    for (const CheckedGauge &g : m.gauges) {
        m.host->select_gauge(g.index);
        const std::string gauge = json_object(describe_gauge(*m.host));
        const std::string parts = ", \"elements\": " + json_array(describe_elements(m, g)) +
                                  ", \"mouse_areas\": " + json_array(describe_areas(place_areas(*m.host)));
        gauges += (gauges.empty() ? "" : ", ") + gauge.substr(0, gauge.size() - 1) + parts + "}";
        if (first.empty())
            first = ", \"gauge\": " + gauge + parts;
    }
    const char *verdict = strict && strict_counts(m).any() ? "failed under --strict" : "ok";
    return "{\"path\": " + json_utf8(m.path) + ", \"verdict\": \"" + verdict + "\", \"error\": null" + first +
           ", \"gauges\": [" + gauges + "]" + ", \"bitmaps\": " + json_array(describe_bitmaps(m)) +
           ", \"findings\": " + json_findings(m) + "}";
}

std::string text_failure(const std::string &path, const std::string &error) {
    const std::string prefix = path + ": ";
    // A guard report names the file already.
    return (error.compare(0, prefix.size(), prefix) == 0 ? error : prefix + error) + "\n";
}

namespace {

// The id of the rule an error line ends with (" [id]"); null when it names none.
std::string json_rule(const std::string &error) {
    const size_t open = error.rfind(" [");
    if (open == std::string::npos || error.back() != ']')
        return "null";
    const std::string id = error.substr(open + 2, error.size() - open - 3);
    return bench::find_rule(id) ? json_utf8(id) : "null";
}

std::string json_verdict(const std::string &path, const char *verdict, const std::string &error) {
    const std::string prefix = path + ": ";
    const std::string what = error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    return "{\"path\": " + json_utf8(path) + ", \"verdict\": \"" + verdict + "\", \"error\": " +
           json_utf8(what) + ", \"rule\": " + json_rule(what) + "}";
}

} // namespace

std::string json_failure(const std::string &path, const std::string &error) {
    return json_verdict(path, "broken", error);
}

std::string json_not_judged(const std::string &path, const std::string &error) {
    return json_verdict(path, "not judged", error);
}

std::string json_unreadable(const std::string &path, const std::string &error) {
    return json_verdict(path, "unreadable", error);
}

} // namespace gaugebench
