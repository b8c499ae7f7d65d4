// The rows of the element-kind table.
#include "element_kinds.h"

#include <stdio.h>
#include <string.h>

#include <cmath>

#include "bitmap_drawing.h"
#include "callback_answers.h"
#include "json_text.h"
#include "number_text.h"
#include "text_format.h"
#include "readout_text.h"
#include "stand_in_outline.h"

namespace gaugebench {

namespace {

std::string colour(uint32_t value) { return format("0x%08X", value); }

double value_of(const VariableValues &values, uint32_t id) {
    auto found = values.find(id);
    return found == values.end() ? 0.0 : found->second;
}

template <typename Element> const Element &as(const ElementHeader &record) {
    return reinterpret_cast<const Element &>(record);
}
template <typename Element> Element &record_of(bench::GaugeHost &host, size_t element) {
    return *reinterpret_cast<Element *>(host.elements().at(element).header);
}

// A static image: its bitmap at its position and nothing else. The root's is
// the gauge's background, under every other element, which the picture is
// drawn on first; a static image below the root is drawn in the tree's order
// among the other pictures.
std::vector<uint32_t> no_variables(const ElementHeader &) { return {}; }
bool static_answer(bench::GaugeHost &, size_t element, const VariableValues &, ElementAnswer &) {
    return element != 0;
}
void nothing_to_describe(const ElementHeader &, RecordDescription &) {}
void nothing_to_check(bench::GaugeHost &, size_t, RecordDescription &) {}

bool bitmap_draw(const GaugeCanvas &canvas, const ElementAnswer &answer, std::string &why) {
    const ElementHeader &header = *answer.record;
    if (header.resource_id < 0)
        return true;
    return canvas.bitmaps.draw(canvas.dc, canvas.module, header.resource_id, header.position.x,
                               header.position.y, canvas.host.element_name(answer.element), why);
}
bool nothing_wanted(const std::string &, bool, std::string &) { return false; }
std::string nothing_seen(const ElementAnswer &) { return ""; }
bool same_words(const std::string &seen, const std::string &wanted) { return seen == wanted; }
std::string nothing_expected(uint32_t, const std::string &) { return ""; }
void no_mark(const GaugeCanvas &, const ElementAnswer &) {}

// A lamp: its source's value in, the index of the picture to show out.
std::vector<uint32_t> lamp_variables(const ElementHeader &record) {
    return {as<IconElement>(record).source.id};
}

bool lamp_answer(bench::GaugeHost &host, size_t element, const VariableValues &values,
                 ElementAnswer &out) {
    const IconElement &lamp = record_of<IconElement>(host, element);
    out.index = call_lamp(host, element, value_of(values, lamp.source.id));
    out.shown = out.index >= 0 && out.index < double(lamp.picture_count);
    return true;
}

void lamp_describe(const ElementHeader &record, RecordDescription &out) {
    const IconElement &lamp = as<IconElement>(record);
    const std::string callback = address(reinterpret_cast<const void *>(lamp.callback));
    out.push_back({"variables", format("[%u]", lamp.source.id), 1,
                   "variable " + id_text(lamp.source.id)});
    out.push_back({"picture_count", format("%u", lamp.picture_count), 1,
                   format(", picture_count %u", lamp.picture_count)});
    out.push_back({"callback", json_string(callback), 1, ", callback " + callback});
}

void lamp_check(bench::GaugeHost &host, size_t element, RecordDescription &out) {
    const double off = call_lamp(host, element, 0.0);
    const double on = call_lamp(host, element, 1.0);
    out.push_back({"index_for_0", json_number(off), 1, ": index " + number_text(off) + " for 0"});
    out.push_back({"index_for_1", json_number(on), 1, ", " + number_text(on) + " for 1"});
}

// Picture i of a lamp is its bitmap resource resource_id + i.
bool lamp_draw(const GaugeCanvas &canvas, const ElementAnswer &answer, std::string &why) {
    if (!answer.shown)
        return true;
    const ElementHeader &header = *answer.record;
    return canvas.bitmaps.draw(canvas.dc, canvas.module, header.resource_id + int(answer.index),
                               header.position.x, header.position.y,
                               canvas.host.element_name(answer.element), why);
}

bool lamp_wanted(const std::string &word, bool quoted, std::string &wanted) {
    wanted = word;
    return !quoted && (word == "on" || word == "off");
}

std::string lamp_seen(const ElementAnswer &answer) { return answer.shown ? "on" : "off"; }

std::string lamp_expected(uint32_t variable, const std::string &wanted) {
    return "lamp " + hex(variable) + " " + wanted;
}

// A readout: its sources' values in, the text its formatter writes out.
std::vector<uint32_t> readout_variables(const ElementHeader &record) {
    const StringElement &readout = as<StringElement>(record);
    return {readout.sources[0].id, readout.sources[1].id, readout.sources[2].id};
}

bool readout_answer(bench::GaugeHost &host, size_t element, const VariableValues &values,
                    ElementAnswer &out) {
    StringElement &readout = record_of<StringElement>(host, element);
    for (ModuleVariable &source : readout.sources)
        if (source.id != 0)
            source.value = value_of(values, source.id);
    out.text = call_readout(host, element, value_of(values, readout.sources[0].id));
    return true;
}

std::string font_name(const StringElement &readout) {
    return std::string(readout.font_name, strnlen(readout.font_name, sizeof readout.font_name));
}

void readout_describe(const ElementHeader &record, RecordDescription &out) {
    const StringElement &r = as<StringElement>(record);
    const std::string callback = address(reinterpret_cast<const void *>(r.callback));
    const std::string font = json_string(font_name(r));
    out.push_back({"variables", format("[%u, %u, %u]", r.sources[0].id, r.sources[1].id, r.sources[2].id), 1,
                   "variables " + id_text(r.sources[0].id) + ", " + id_text(r.sources[1].id) + ", " +
                       id_text(r.sources[2].id)});
    out.push_back({"rectangle",
                   format("[%d, %d, %d, %d]", record.position.x, record.position.y, r.size.width,
                          r.size.height),
                   2,
                   format("rectangle x %d to %d, y %d to %d (%d x %d)", record.position.x,
                          record.position.x + r.size.width - 1, record.position.y,
                          record.position.y + r.size.height - 1, r.size.width, r.size.height)});
    out.push_back({"fore_colour", format("%u", r.fore_colour), 3, "colours fore " + colour(r.fore_colour)});
    out.push_back({"back_colour", format("%u", r.back_colour), 3, ", back " + colour(r.back_colour)});
    out.push_back({"highlight_colour", format("%u", r.highlight_colour), 3,
                   ", highlight " + colour(r.highlight_colour)});
    out.push_back({"font",
                   format("{\"name\": %s, \"weight\": %u, \"charset\": %u}", font.c_str(), r.font_weight,
                          r.font_charset),
                   4, format("font %s, weight %u, charset %u", font.c_str(), r.font_weight, r.font_charset)});
    out.push_back({"text_flags", format("%u", r.text_flags), 4, ", text flags " + hex(r.text_flags)});
    out.push_back({"char_count", format("%u", r.char_count), 2, format(", char_count %u", r.char_count)});
    out.push_back({"callback", json_string(callback), 5, "callback " + callback});
}

void readout_check(bench::GaugeHost &host, size_t element, RecordDescription &out) {
    const std::string text = json_string(call_readout(host, element, 0.0));
    out.push_back({"text_for_0", text, 5, ": text " + text + " for 0"});
}

bool readout_draw(const GaugeCanvas &canvas, const ElementAnswer &answer, std::string &why) {
    const StringElement &readout = as<StringElement>(*answer.record);
    if (draw_readout_text(canvas.dc, canvas.fonts, readout, answer.text))
        return true;
    why = canvas.host.element_name(answer.element) + ": its font cannot be made";
    return false;
}

// A readout's wanted text is written in double quotes; it is compared as the
// report quotes it.
bool readout_wanted(const std::string &word, bool quoted, std::string &wanted) {
    wanted = json_string(word);
    return quoted;
}

std::string readout_seen(const ElementAnswer &answer) { return json_string(answer.text); }

std::string readout_expected(uint32_t variable, const std::string &wanted) {
    return "text " + wanted + " on the readout of " + hex(variable);
}

// An element of a kind the bench does not read: its header alone. It reads
// no variable and has no callback the bench calls; its bitmap is drawn at its
// position as a static picture, and outlined with its kind over the picture.
bool unread_answer(bench::GaugeHost &, size_t, const VariableValues &, ElementAnswer &) { return true; }

void unread_describe(const ElementHeader &record, RecordDescription &out) {
    out.push_back({"kind_number", format("%u", record.kind), 1,
                   format("kind %u, read by its header alone", record.kind)});
}

// The outline lies on its bitmap's edge; without a bitmap it holds the label.
void unread_mark(const GaugeCanvas &canvas, const ElementAnswer &answer) {
    const ElementHeader &header = *answer.record;
    const std::string label = format("kind %u", header.kind);
    const SIZE size = header.resource_id < 0 ? SIZE{0, 0} : canvas.bitmaps.size_of(header.resource_id);
    const int x = header.position.x, y = header.position.y;
    const RECT box = size.cx > 0 ? RECT{x, y, int(x + size.cx), int(y + size.cy)}
                                 : outlined_label_box(canvas.dc, x, y, label);
    draw_outlined_label(canvas.dc, box, label);
}

const KindRow kinds[] = {
    {element_static_image, true, sizeof(StaticImageElement), "static image", true, 0, nullptr, nullptr,
     no_variables, static_answer, nothing_to_describe, nothing_to_check, bitmap_draw, no_mark,
     nothing_wanted, nothing_seen, same_words, nothing_expected},
    {element_icon, true, sizeof(IconElement), "lamp", true, 0, "lamp", "VAR on|off", lamp_variables,
     lamp_answer, lamp_describe, lamp_check, lamp_draw, no_mark, lamp_wanted, lamp_seen, same_words,
     lamp_expected},
    // A readout shows no picture, whatever its resource_id says.
    {element_string, true, sizeof(StringElement), "readout", false, 1, "text", "VAR \"TEXT\"",
     readout_variables, readout_answer, readout_describe, readout_check, readout_draw, no_mark,
     readout_wanted, readout_seen, same_words, readout_expected},
};

// Every other kind.
const KindRow unread_kinds = {
    0, false, sizeof(ElementHeader), "unread element", true, 0, nullptr, nullptr,
    no_variables, unread_answer, unread_describe, nothing_to_check, bitmap_draw, unread_mark,
    nothing_wanted, nothing_seen, same_words, nothing_expected};

} // namespace

const KindRow *element_kind(uint32_t kind) {
    for (const KindRow &row : kinds)
        if (row.kind == kind)
            return &row;
    return &unread_kinds;
}

std::string element_expect_words() {
    std::string words;
    for (const KindRow &row : kinds)
        if (row.expect)
            words += std::string(", ") + row.expect;
    return words;
}

const KindRow *element_kind_expected_as(const std::string &expect) {
    for (const KindRow &row : kinds)
        if (row.expect && expect == row.expect)
            return &row;
    return nullptr;
}

} // namespace gaugebench
