// The call rules: each call into module code timed, and the module's records
// copied before it and compared field by field after it, the fields the host
// writes excepted.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <deque>

#include "element_records.h"
#include "gauge_bench.h"

namespace bench {

namespace {

// How a field's value is written in a finding.
enum class Shape { number, signed_number, address, real, text, bytes };

// One member of a record, placed by its offset from the record's start. The name is only pointed
// to, so its text must outlive the field: the macros use string literals, add_variable a static
// deque.
struct Field {
    const char *name;
    size_t offset, size;
    Shape shape;
    bool host = false;  // the host writes it: not the module's to keep
};

// The member's spelling becomes its name in findings, so a nested one such as position.x is
// reported just like that.
#define FIELD(record, member, shape) {#member, offsetof(record, member), sizeof(record::member), Shape::shape}
#define HOST_FIELD(record, member, shape) {#member, offsetof(record, member), sizeof(record::member), Shape::shape, true}

const std::vector<Field> linkage_fields = {
    FIELD(Linkage, module_id, number), FIELD(Linkage, init, address), FIELD(Linkage, deinit, address),
    FIELD(Linkage, module_flags, number), FIELD(Linkage, module_status, number),
    FIELD(Linkage, module_version, number), FIELD(Linkage, gauges, bytes)};

const std::vector<Field> gauge_fields = {
    FIELD(GaugeHeader, version, number), FIELD(GaugeHeader, name, address),
    FIELD(GaugeHeader, element_list, address), FIELD(GaugeHeader, query, address),
    FIELD(GaugeHeader, install, address), FIELD(GaugeHeader, initialize, address),
    FIELD(GaugeHeader, update, address), FIELD(GaugeHeader, generate, address),
    FIELD(GaugeHeader, draw, address), FIELD(GaugeHeader, kill, address),
    FIELD(GaugeHeader, reserved, number), FIELD(GaugeHeader, width, number),
    FIELD(GaugeHeader, reserved_tail, bytes)};

// The host fills in table, so a change there is not held against the module, while one in table_id
// is.
const std::vector<Field> import_fields = {FIELD(ImportEntry, table_id, number),
                                          HOST_FIELD(ImportEntry, table, address)};

// The fields shared by the element kinds. The lists below start with a copy of them, which holds
// only while the header lies at offset 0 of each element.
const std::vector<Field> header_fields = {
    FIELD(ElementHeader, kind, number), FIELD(ElementHeader, resource_id, signed_number),
    FIELD(ElementHeader, position.x, signed_number), FIELD(ElementHeader, position.y, signed_number),
    FIELD(ElementHeader, previous_position, bytes), FIELD(ElementHeader, offset, bytes),
    FIELD(ElementHeader, gauge, address), FIELD(ElementHeader, previous_element, address),
    FIELD(ElementHeader, children, address), FIELD(ElementHeader, failures, address),
    FIELD(ElementHeader, image_flags, number), FIELD(ElementHeader, special_flags, number),
    FIELD(ElementHeader, reserved, number)};

// A variable's fields, at the offset of the variable in its element.
void add_variable(std::vector<Field> &fields, const char *name, size_t at) {
    // push_back on a deque does not move the strings already in it, so the c_str() pointers kept
    // in the fields stay valid. In a vector, growth would move them and leave those pointers
    // dangling.
    static std::deque<std::string> names;  // the fields' names, which stay where they are
    auto add = [&](const char *member, size_t offset, size_t size, Shape shape, bool host) {
        names.push_back(std::string(name) + "." + member);
        fields.push_back({nullptr, at + offset, size, shape, host});
        fields.back().name = names.back().c_str();
    };
    add("id", offsetof(ModuleVariable, id), 4, Shape::number, false);
    add("host_state", offsetof(ModuleVariable, host_state), 8, Shape::bytes, false);
    // Marked as the host's, since lamp_index stores the value here before it calls the callback.
    add("value", offsetof(ModuleVariable, value), 8, Shape::real, true);
    add("previous_value", offsetof(ModuleVariable, previous_value), 8, Shape::bytes, false);
}

std::vector<Field> image_fields() {
    std::vector<Field> f = header_fields;
    f.push_back(HOST_FIELD(StaticImageElement, image, address));
    f.push_back(FIELD(StaticImageElement, reserved, bytes));
    return f;
}

std::vector<Field> lamp_fields() {
    std::vector<Field> f = header_fields;
    add_variable(f, "source", offsetof(IconElement, source));
    for (const Field &g : std::vector<Field>{
             FIELD(IconElement, callback, address), FIELD(IconElement, reserved, bytes),
             FIELD(IconElement, picture_count, number), FIELD(IconElement, reserved_tail, bytes)})
        f.push_back(g);
    return f;
}

std::vector<Field> readout_fields() {
    std::vector<Field> f = header_fields;
    // Each variable gets its own prefix and base offset, so a change in the second one's id is
    // reported as sources[1].id.
    add_variable(f, "sources[0]", offsetof(StringElement, sources[0]));
    add_variable(f, "sources[1]", offsetof(StringElement, sources[1]));
    add_variable(f, "sources[2]", offsetof(StringElement, sources[2]));
    for (const Field &g : std::vector<Field>{
             FIELD(StringElement, reserved, bytes), FIELD(StringElement, callback, address),
             HOST_FIELD(StringElement, text, address), FIELD(StringElement, reserved_text, number),
             FIELD(StringElement, size.width, signed_number), FIELD(StringElement, size.height, signed_number),
             FIELD(StringElement, reserved_size, bytes), FIELD(StringElement, fore_colour, number),
             FIELD(StringElement, back_colour, number), FIELD(StringElement, highlight_colour, number),
             FIELD(StringElement, reserved_colour, bytes), FIELD(StringElement, font_name, text),
             FIELD(StringElement, font_weight, number), FIELD(StringElement, font_charset, number),
             FIELD(StringElement, text_flags, number), FIELD(StringElement, char_count, number),
             FIELD(StringElement, reserved_tail, bytes)})
        f.push_back(g);
    return f;
}

const std::vector<Field> area_fields = {
    FIELD(MouseArea, kind, number), FIELD(MouseArea, box.x, signed_number),
    FIELD(MouseArea, box.y, signed_number), FIELD(MouseArea, box.width, signed_number),
    FIELD(MouseArea, box.height, signed_number), FIELD(MouseArea, cursor, signed_number),
    FIELD(MouseArea, help_id, number), FIELD(MouseArea, mouse_flags, number),
    FIELD(MouseArea, event_id, number), FIELD(MouseArea, handler, address), FIELD(MouseArea, data, number)};

// The lists are built on the first call and live until the program ends, so Watched can keep
// pointers to them. A kind that element_kind_read refuses is compared by its header alone; a kind
// it accepts that is neither icon nor string uses the image's list.
const std::vector<Field> &fields_of_kind(uint32_t kind) {
    static const std::vector<Field> image = image_fields(), lamp = lamp_fields(),
                                    readout = readout_fields();
    if (!element_kind_read(kind))
        return header_fields;
    return kind == element_icon ? lamp : kind == element_string ? readout : image;
}

std::string value_of(const uint8_t *at, const Field &field) {
    char text[80];
    uint32_t word = 0;
    // Copies at most four bytes into a zeroed word, so a shorter number is filled up with zeros:
    // the two bytes 34 12 (hex) read as 0x1234. memcpy also spares the record any alignment
    // demand.
    memcpy(&word, at, field.size < 4 ? field.size : 4);
    switch (field.shape) {
    case Shape::number: snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(word)); return text;
    case Shape::signed_number: snprintf(text, sizeof text, "%ld", static_cast<long>(int32_t(word))); return text;
    case Shape::address: snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(word)); return text;
    case Shape::real: {
        double value;
        memcpy(&value, at, sizeof value);
        return value_text(value);
    }
    case Shape::text:
        // The length is bounded by the field, so text that fills it without a terminating zero is
        // not read past its end.
        return quoted_bytes(reinterpret_cast<const char *>(at), strnlen(reinterpret_cast<const char *>(at), field.size));
    case Shape::bytes: break;
    }
    // Bytes are written as two hex digits each with spaces between, as in "01 FF 00".
    std::string out;
    for (size_t i = 0; i < field.size; ++i) {
        snprintf(text, sizeof text, "%s%02X", i ? " " : "", at[i]);
        out += text;
    }
    return out;
}

// One record the comparison covers: its name in the reports and its fields.
struct Watched {
    // Points at the live record in the module, not at a copy; the bytes from before the call are
    // in snapshot_.
    const uint8_t *at;
    size_t size;
    std::string name;
    const std::vector<Field> *fields;
};

// The records in the order of the snapshot: Linkage, the gauge header,
// ImportTable's entries, the elements in the order of the walk, the areas.
std::vector<Watched> watched_records(const GaugeHost &host) {
    std::vector<Watched> out;
    // Without a gauge the list is empty, so watched_spans_ stays empty too and the next snapshot
    // asks again.
    if (!host.gauge())
        return out;
    out.push_back({reinterpret_cast<const uint8_t *>(host.linkage()), sizeof(Linkage), "Linkage", &linkage_fields});
    out.push_back({reinterpret_cast<const uint8_t *>(host.gauge()), sizeof(GaugeHeader), "GaugeHeader", &gauge_fields});
    // The entry whose table_id is 0 ends the table but is itself watched, as it is added before
    // the test. A table without one ends where the next entry would leave the memory that contains
    // accepts.
    for (size_t i = 0; host.contains(host.import_table() + i, sizeof(ImportEntry)); ++i) {
        out.push_back({reinterpret_cast<const uint8_t *>(host.import_table() + i), sizeof(ImportEntry),
                       "ImportTable entry " + std::to_string(i), &import_fields});
        if (host.import_table()[i].table_id == 0)
            break;
    }
    for (size_t e = 0; e < host.elements().size(); ++e) {
        const ElementHeader *h = host.elements()[e].header;
        // The size and the field list both follow from the kind, so a new element kind needs its
        // place in element_record_size and in fields_of_kind alike.
        out.push_back({reinterpret_cast<const uint8_t *>(h), element_record_size(h->kind), host.element_name(e),
                       &fields_of_kind(h->kind)});
    }
    for (size_t a = 0; a < host.mouse_areas().size(); ++a)
        out.push_back({reinterpret_cast<const uint8_t *>(host.mouse_areas()[a]), sizeof(MouseArea),
                       "mouse area " + std::to_string(a), &area_fields});
    return out;
}

} // namespace

// The records' places are fixed once the module is loaded: they are listed
// at the first snapshot, and each snapshot copies their bytes into one buffer.
void GaugeHost::snapshot_records() {
    if (watched_spans_.empty())
        for (const Watched &w : watched_records(*this))
            watched_spans_.push_back({w.at, w.size});
    size_t total = 0;
    for (const auto &[at, size] : watched_spans_)
        total += size;
    // The copies lie end to end without gaps: records of 20 and 60 bytes make a buffer of 80, with
    // the second at offset 20. compare_records walks it by the same sizes.
    snapshot_.resize(total);
    uint8_t *out = snapshot_.data();
    for (const auto &[at, size] : watched_spans_) {
        memcpy(out, at, size);
        out += size;
    }
}

// The records are named and walked field by field only where bytes differ.
void GaugeHost::compare_records(const std::string &call) {
    const uint8_t *before = snapshot_.data();
    std::vector<Watched> records;
    // before is advanced in the loop header so that the continue below cannot skip it, and ahead
    // of ++r so that it moves by the size of the record just handled.
    for (size_t r = 0; r < watched_spans_.size(); before += watched_spans_[r].second, ++r) {
        const auto [at, size] = watched_spans_[r];
        if (memcmp(before, at, size) == 0)
            continue;
        // Building the list makes a name string for each record, so it is put off until the first
        // difference and then reused for the rest of this comparison.
        if (records.empty())
            records = watched_records(*this);
        // Record and span are matched by position alone: both lists come from watched_records, in
        // its order.
        const Watched &w = records[r];
        for (const Field &field : *w.fields) {
            // A difference that lies only in host fields, or in bytes that no field covers, passes
            // without a finding.
            if (field.host || memcmp(before + field.offset, w.at + field.offset, field.size) == 0)
                continue;
            // The key names the record and the field but not the call, so a field that changes on
            // each call is reported for the first one only.
            note("record-written", w.name + "/" + field.name,
                 w.name + ": its " + field.name + " changed from " + value_of(before + field.offset, field) +
                     " to " + value_of(w.at + field.offset, field) + " in " + call + callback_given());
        }
    }
}

// Wraps call with the timing and the record comparison; the findings go through note and the
// result is returned unchanged. Callers must put the host's own values in place beforehand, as
// lamp_index and format do, so that the snapshot already holds them.
CallResult GaugeHost::watched_call(const std::string &name, const void *code, void (*body)(void *),
                                   void *context) {
    if (!watch_calls_)
        return call(name, code, body, context);
    // Taken before the clock starts, so that copying the records does not count as the module's
    // time.
    snapshot_records();
    LARGE_INTEGER start, end, rate;
    QueryPerformanceFrequency(&rate);
    QueryPerformanceCounter(&start);
    const CallResult result = call(name, code, body, context);
    QueryPerformanceCounter(&end);
    // A call that did not return gets neither a time nor a comparison; its result alone tells the
    // caller what happened.
    if (!result.returned())
        return result;
    // The rate is in ticks per second: 500000 ticks at 10000000 a second are 50 ms.
    const double ms = 1000.0 * double(end.QuadPart - start.QuadPart) / double(rate.QuadPart);
    // The time is the wall clock's, which a loaded machine stretches too: a
    // call is slow when the same code is slow again, or once past a second.
    const bool slow = ms > frame_ms && (++slow_calls_[code] >= 2 || ms > slow_once_ms);
    // The count goes up only for calls longer than a frame, because && skips it otherwise, and a
    // quick call in between does not reset it. A first long call is thus let pass unless it
    // exceeds slow_once_ms, and the second is reported.
    if (slow) {
        char took[64];
        snprintf(took, sizeof took, " took %.0f ms, longer than a frame (%.0f ms)", ms, frame_ms);
        // Keyed by the code's address, so a routine shared by several elements is reported as slow
        // once, under the call that showed it.
        note("call-slow", std::to_string(reinterpret_cast<uintptr_t>(code)), result.call + took + callback_given());
    }
    compare_records(result.call);
    return result;
}

void GaugeHost::note(const char *rule, const std::string &key, const std::string &what) {
    // insert gives false for a key already present, which drops the repeat. The rule is part of
    // the key, so one element can have findings under several rules; callers add a suffix to tell
    // cases apart, as result-not-finite does with 1 for not-a-number and 0 for an infinity.
    if (!noted_.insert(std::string(rule) + "/" + key).second)
        return;
    call_findings_.push_back({find_rule(rule), what});
}

std::vector<Finding> GaugeHost::take_call_findings() {
    std::vector<Finding> taken;
    // The swap leaves the list empty for the next calls. noted_ is not touched, so a finding
    // already taken is not raised again.
    taken.swap(call_findings_);
    return taken;
}

} // namespace bench
