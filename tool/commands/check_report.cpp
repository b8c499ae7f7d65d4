// The check's report. Text: the path and verdict, then indented sections; a
// child of a record stands two spaces further in, under its parent. JSON: the
// same facts, one object per module (the README gives its shape).
#include "check_report.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <cmath>

#include "area_tree.h"
#include "json_text.h"

namespace gaugebench {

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

std::string hex(uint32_t value) { return format("0x%X", value); }
std::string colour(uint32_t value) { return format("0x%08X", value); }
const void *code(const void *p) { return p; }
std::string address(const void *p) {
    return format("0x%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
}

const char *element_kind(uint32_t kind) {
    switch (kind) {
    case element_static_image: return "static image";
    case element_icon: return "lamp";
    case element_string: return "readout";
    default: return "unknown";
    }
}

std::string number(double value) {
    return std::isfinite(value) ? json_number(value) : format("%g", value);
}

std::string font_name(const StringElement &readout) {
    return std::string(readout.font_name, strnlen(readout.font_name, sizeof readout.font_name));
}

// One element of the tree: its lines in the text report, indented by its depth.
std::string element_lines(const CheckedModule &m, size_t i) {
    const bench::TreeElement &placed = m.host->elements()[i];
    const ElementHeader *e = placed.header;
    const std::string indent(4 + 2 * placed.depth, ' ');
    const std::string more = "\n" + indent + "  "; // a detail line
    std::string line =
        indent + format("%zu %s at (%d, %d), picture %d, image flags %s, special flags %s", i,
                        element_kind(e->kind), e->position.x, e->position.y, e->resource_id,
                        hex(e->image_flags).c_str(), hex(e->special_flags).c_str());
    if (e->kind == element_icon) {
        const auto *lamp = reinterpret_cast<const IconElement *>(e);
        line += more + format("variable %s, picture_count %u, callback %s: index %s for 0, %s for 1",
                              id_text(lamp->source.id).c_str(), lamp->picture_count,
                              address(code(reinterpret_cast<const void *>(lamp->callback))).c_str(),
                              number(m.lamp_off[i]).c_str(), number(m.lamp_on[i]).c_str());
    } else if (e->kind == element_string) {
        const auto *r = reinterpret_cast<const StringElement *>(e);
        line += more + format("variables %s, %s, %s", id_text(r->sources[0].id).c_str(),
                              id_text(r->sources[1].id).c_str(), id_text(r->sources[2].id).c_str());
        line += more + format("rectangle x %d to %d, y %d to %d (%d x %d), char_count %u",
                              e->position.x, e->position.x + r->size.width - 1, e->position.y,
                              e->position.y + r->size.height - 1, r->size.width, r->size.height,
                              r->char_count);
        line += more + format("colours fore %s, back %s, highlight %s",
                              colour(r->fore_colour).c_str(), colour(r->back_colour).c_str(),
                              colour(r->highlight_colour).c_str());
        line += more + format("font %s, weight %u, charset %u, text flags %s",
                              json_string(font_name(*r)).c_str(), r->font_weight, r->font_charset,
                              hex(r->text_flags).c_str());
        line += more + format("callback %s: text %s for 0",
                              address(code(reinterpret_cast<const void *>(r->callback))).c_str(),
                              json_string(m.readout_text[i]).c_str());
    }
    return line + "\n";
}

// The tree drawn depth first, each element under its parent, children in
// their order; the numbers are those of the breadth-first walk.
std::string element_tree_lines(const CheckedModule &m) {
    const auto &elements = m.host->elements();
    std::vector<std::vector<size_t>> children(elements.size());
    for (size_t n = 1; n < elements.size(); ++n)
        children[*elements[n].parent].push_back(n);
    std::string out;
    std::vector<size_t> pending = {0};
    while (!pending.empty()) {
        const size_t n = pending.back();
        pending.pop_back();
        out += element_lines(m, n);
        pending.insert(pending.end(), children[n].rbegin(), children[n].rend());
    }
    return out;
}

std::string area_box(const PlacedArea &a) {
    if (!a.has_box)
        return "";
    return format(", x %d to %d, y %d to %d%s", a.left, a.right, a.top, a.bottom,
                  a.whole_gauge ? " (the whole gauge)" : "");
}

std::string area_line(const PlacedArea &a) {
    const MouseArea &r = *a.record;
    std::string line = std::string(4 + 2 * a.depth, ' ') + std::to_string(a.index) + " " +
                       area_kind_name(r.kind);
    if (r.kind != mouse_parent && r.kind != mouse_child)
        return line;
    line += format(" box %d, %d, %d, %d", r.box.x, r.box.y, r.box.width, r.box.height) + area_box(a);
    if (r.kind == mouse_parent)
        return line + ", help id " + (r.help_id ? id_text(r.help_id) : "none");
    return line + format(", cursor %d, mouse flags 0x%08X, event ", r.cursor, r.mouse_flags) +
           (r.event_id ? id_text(r.event_id) : "none");
}

std::string json_ids(const StringElement &r) {
    return format("[%u, %u, %u]", r.sources[0].id, r.sources[1].id, r.sources[2].id);
}

std::string json_element(const CheckedModule &m, size_t element) {
    const bench::TreeElement &placed = m.host->elements()[element];
    const ElementHeader *e = placed.header;
    const std::string parent = placed.parent ? std::to_string(*placed.parent) : "null";
    std::string out = format("{\"index\": %zu, \"parent\": %s, \"kind\": \"%s\", "
                             "\"position\": [%d, %d], \"picture\": %d, \"image_flags\": %u, "
                             "\"special_flags\": %u",
                             element, parent.c_str(), element_kind(e->kind), e->position.x,
                             e->position.y, e->resource_id, e->image_flags, e->special_flags);
    if (e->kind == element_icon) {
        const auto *lamp = reinterpret_cast<const IconElement *>(e);
        out += format(", \"variables\": [%u], \"picture_count\": %u, \"callback\": \"%s\", "
                      "\"index_for_0\": %s, \"index_for_1\": %s",
                      lamp->source.id, lamp->picture_count,
                      address(reinterpret_cast<const void *>(lamp->callback)).c_str(),
                      json_number(m.lamp_off[element]).c_str(),
                      json_number(m.lamp_on[element]).c_str());
    } else if (e->kind == element_string) {
        const auto *r = reinterpret_cast<const StringElement *>(e);
        out += format(", \"variables\": %s, \"rectangle\": [%d, %d, %d, %d], \"fore_colour\": %u, "
                      "\"back_colour\": %u, \"highlight_colour\": %u, \"font\": {\"name\": %s, "
                      "\"weight\": %u, \"charset\": %u}, \"text_flags\": %u, \"char_count\": %u, "
                      "\"callback\": \"%s\", \"text_for_0\": %s",
                      json_ids(*r).c_str(), e->position.x, e->position.y, r->size.width,
                      r->size.height, r->fore_colour, r->back_colour, r->highlight_colour,
                      json_string(font_name(*r)).c_str(), r->font_weight, r->font_charset,
                      r->text_flags, r->char_count,
                      address(reinterpret_cast<const void *>(r->callback)).c_str(),
                      json_string(m.readout_text[element]).c_str());
    }
    return out + "}";
}

std::string json_area(const PlacedArea &a) {
    const MouseArea &r = *a.record;
    std::string box = a.has_box ? format("[%d, %d, %d, %d]", a.left, a.top, a.right, a.bottom) : "null";
    return format("{\"index\": %zu, \"kind\": \"%s\", \"depth\": %d, \"box\": [%d, %d, %d, %d], "
                  "\"absolute_box\": %s, \"cursor\": %d, \"help_id\": %u, \"mouse_flags\": %u, "
                  "\"event_id\": %u}",
                  a.index, area_kind_name(r.kind), a.depth, r.box.x, r.box.y, r.box.width,
                  r.box.height, box.c_str(), r.cursor, r.help_id, r.mouse_flags, r.event_id);
}

} // namespace

std::string text_report(const CheckedModule &m) {
    const bench::GaugeHost &host = *m.host;
    const SIZE size = host.gauge_size();
    std::string out = m.path + ": ok\n";
    out += format("  gauge %s, width %u, size %ld x %ld\n", json_string(host.gauge()->name).c_str(),
                  host.gauge()->width, size.cx, size.cy);
    out += "  elements:\n" + element_tree_lines(m);
    out += "  mouse areas (absolute boxes in gauge pixels, bounds inclusive):\n";
    for (const PlacedArea &a : place_areas(host))
        out += area_line(a) + "\n";
    out += "  bitmap resources:\n";
    for (const bench::BitmapResource &b : m.bitmaps)
        out += format("    %d: %d x %d, %d bits per pixel\n", b.id, b.width, b.height,
                      b.bits_per_pixel);
    return out;
}

std::string json_report(const CheckedModule &m) {
    const bench::GaugeHost &host = *m.host;
    const SIZE size = host.gauge_size();
    std::string out = "{\"path\": " + json_utf8(m.path) + ", \"verdict\": \"ok\", \"error\": null";
    out += ", \"gauge\": {\"name\": " + json_string(host.gauge()->name) +
           format(", \"width\": %u, \"size\": [%ld, %ld]}", host.gauge()->width, size.cx, size.cy);
    out += ", \"elements\": [";
    for (size_t e = 0; e < host.elements().size(); ++e)
        out += (e ? ", " : "") + json_element(m, e);
    out += "], \"mouse_areas\": [";
    const std::vector<PlacedArea> areas = place_areas(host);
    for (size_t i = 0; i < areas.size(); ++i)
        out += (i ? ", " : "") + json_area(areas[i]);
    out += "], \"bitmaps\": [";
    for (size_t i = 0; i < m.bitmaps.size(); ++i)
        out += (i ? ", " : "") + format("{\"id\": %d, \"width\": %d, \"height\": %d, "
                                        "\"bits_per_pixel\": %d}",
                                        m.bitmaps[i].id, m.bitmaps[i].width, m.bitmaps[i].height,
                                        m.bitmaps[i].bits_per_pixel);
    return out + "]}";
}

std::string text_failure(const std::string &path, const std::string &error) {
    const std::string prefix = path + ": ";
    // A guard report names the file already.
    return (error.compare(0, prefix.size(), prefix) == 0 ? error : prefix + error) + "\n";
}

namespace {

std::string json_verdict(const std::string &path, const char *verdict, const std::string &error) {
    const std::string prefix = path + ": ";
    const std::string what = error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    return "{\"path\": " + json_utf8(path) + ", \"verdict\": \"" + verdict + "\", \"error\": " +
           json_utf8(what) + "}";
}

} // namespace

std::string json_failure(const std::string &path, const std::string &error) {
    return json_verdict(path, "broken", error);
}

std::string json_unreadable(const std::string &path, const std::string &error) {
    return json_verdict(path, "unreadable", error);
}

} // namespace gaugebench
