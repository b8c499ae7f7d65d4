// Taking a module's snapshot for diff.
#include "module_snapshot.h"

#include <stdlib.h>

#include <set>

#include "area_tree.h"
#include "bitmap_resource.h"
#include "callback_answers.h"
#include "element_kinds.h"
#include "gauge_picture.h"
#include "json_text.h"
#include "text_format.h"

namespace gaugebench {

namespace {

// An address inside the module as an offset into its image: "+0x1154".
std::string relative(const bench::GaugeHost &host, uintptr_t address) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(host.image_base());
    // The end is exclusive: with a base of 0x10000000, address 0x10001154 becomes "+0x1154", while
    // base plus image size already counts as outside.
    if (address >= base && address < base + host.image_size())
        return format("+0x%lX", (unsigned long)(address - base));
    // An address outside the image keeps its absolute value, so a null routine reads "0x00000000".
    return format("0x%08lX", (unsigned long)address);
}

// A field's JSON value with any address in the module made relative.
std::string value_of(const bench::GaugeHost &host, const std::string &json) {
    // Twelve characters are two quotes, "0x" and eight hex digits. The form alone decides, not the
    // field's key. Parsing starts after the opening quote and stops at the closing one; the result
    // comes back without quotes, even for an address outside the image.
    if (json.size() == 12 && json.compare(0, 3, "\"0x") == 0)
        return relative(host, uintptr_t(strtoul(json.c_str() + 1, nullptr, 16)));
    return json;
}

// Every key starts with "gauge: " because compare_fields matches fields by their whole key, and
// other records have fields with similar names.
void take_gauge(const bench::GaugeHost &host, ModuleSnapshot &s) {
    const GaugeHeader &g = *host.gauge();
    auto add = [&](const char *field, const std::string &value) { s.fields.push_back({std::string("gauge: ") + field, value}); };
    add("name", json_string(g.name));
    add("version", format("%u", g.version));
    add("width", format("%u", g.width));
    add("size", format("%ld x %ld", host.gauge_size().cx, host.gauge_size().cy));
    // Routine addresses are stored relative to the image, so the same build loaded at another base
    // gives the same text. A routine that moved within the image does show as a difference.
    const std::pair<const char *, const void *> routines[] = {
        {"query", (const void *)g.query},           {"install", (const void *)g.install},
        {"initialize", (const void *)g.initialize}, {"update", (const void *)g.update},
        {"generate", (const void *)g.generate},     {"draw", (const void *)g.draw},
        {"kill", (const void *)g.kill}};
    for (const auto &routine : routines)
        add(routine.first, relative(host, reinterpret_cast<uintptr_t>(routine.second)));
}

// The two function pointers go through relative(), while the id and the flags are plain numbers
// and must stay as they are.
void take_linkage(const bench::GaugeHost &host, ModuleSnapshot &s) {
    const Linkage &l = *host.linkage();
    s.fields.push_back({"Linkage: module_id", hex(l.module_id)});
    s.fields.push_back({"Linkage: init", relative(host, reinterpret_cast<uintptr_t>(l.init))});
    s.fields.push_back({"Linkage: deinit", relative(host, reinterpret_cast<uintptr_t>(l.deinit))});
    s.fields.push_back({"Linkage: module_flags", hex(l.module_flags)});
}

void take_elements(bench::GaugeHost &host, ModuleSnapshot &s) {
    for (size_t n = 0; n < host.elements().size(); ++n) {
        const ElementHeader &e = *host.elements()[n].header;
        // A kind without a row in the table gives a null pointer: its number then stands in for
        // the word, and only the five common fields are recorded.
        const KindRow *kind = element_kind(e.kind);
        const std::string name = host.element_name(n) + ": ";
        RecordDescription d = {{"kind", kind ? kind->word : format("%u", e.kind)},
                               {"position", format("[%d, %d]", e.position.x, e.position.y)},
                               {"picture", format("%d", e.resource_id)},
                               {"image_flags", hex(e.image_flags)},
                               {"special_flags", hex(e.special_flags)}};
        if (kind) {
            kind->describe(e, d);
            kind->check(host, n, d);  // what check's samples answer
        }
        // Fields added by describe and check may hold addresses in the module, so every value
        // passes through value_of, which leaves other JSON as it is.
        for (const ReportField &field : d)
            s.fields.push_back({name + field.key, value_of(host, field.json)});
    }
}

void take_areas(const bench::GaugeHost &host, ModuleSnapshot &s) {
    // Sets drop repeated ids and keep them in ascending order, so reordering the areas alone does
    // not change the two lists recorded at the end.
    std::set<uint32_t> events, help_ids;
    for (const PlacedArea &a : place_areas(host)) {
        const MouseArea &r = *a.record;
        const std::string name = format("mouse area %zu: ", a.index);
        s.fields.push_back({name + "kind", area_kind_name(r.kind)});
        // For other kinds only the kind is recorded; their box, help id and event are not read.
        if (r.kind != mouse_parent && r.kind != mouse_child)
            continue;
        // This is the box as the record holds it, while the absolute box below is where
        // place_areas put it. Moving a parent can therefore change a child's absolute box though
        // its own record is the same.
        s.fields.push_back({name + "box", format("[%d, %d, %d, %d]", r.box.x, r.box.y, r.box.width, r.box.height)});
        if (a.has_box && !a.whole_gauge)
            s.areas.push_back({a.left, a.top, a.right, a.bottom, r.kind == mouse_parent});
        if (a.has_box)
            s.fields.push_back({name + "absolute box", format("x %d to %d, y %d to %d", a.left, a.right, a.top, a.bottom)});
        if (r.kind == mouse_parent) {
            s.fields.push_back({name + "help id", id_text(r.help_id)});
            help_ids.insert(r.help_id);
        } else {
            s.fields.push_back({name + "cursor", format("%d", r.cursor)});
            s.fields.push_back({name + "mouse flags", format("0x%08X", r.mouse_flags)});
            s.fields.push_back({name + "event", id_text(r.event_id)});
            events.insert(r.event_id);
        }
    }
    // Joins the ids with ", " in the set's order; an empty set gives an empty string.
    auto list = [](const std::set<uint32_t> &ids) {
        std::string out;
        for (uint32_t id : ids)
            out += (out.empty() ? "" : ", ") + id_text(id);
        return out;
    };
    // Both lists are recorded even when empty, so the key exists in each snapshot and a first
    // event shows as a changed value, not as a field of one build only.
    s.fields.push_back({"events", list(events)});
    s.fields.push_back({"help ids", list(help_ids)});
}

void take_bitmaps(const bench::GaugeHost &host, ModuleSnapshot &s) {
    for (int id : bench::bitmap_resource_ids(host.module())) {
        bench::BitmapResource b;
        std::string why;
        // The entry is made before loading, so a bitmap that cannot be read still counts as
        // present, with zero sizes, and its reason goes into the fields.
        SnapshotBitmap &out = s.bitmaps[id];
        if (!bench::load_bitmap_resource(host.module(), id, b, why)) {
            s.fields.push_back({format("bitmap %d: ", id) + "unreadable", why});
            continue;
        }
        out.width = b.width;
        out.height = b.height;
        out.bits_per_pixel = b.bits_per_pixel;
        // Packs each colour as 0x00RRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x00123456.
        for (int i = 0; i < b.colour_count; ++i)
            out.palette.push_back(uint32_t(b.colours[i].rgbRed) << 16 | uint32_t(b.colours[i].rgbGreen) << 8 |
                                  b.colours[i].rgbBlue);
        // If the pixels are not usable the list stays empty, and size and palette are still
        // compared. The order is row by row, so pixel (x, y) is at y * width + x, which
        // pixels_differing relies on.
        if (b.pixels_usable())
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                    out.pixels.push_back(b.value_at(x, y));
    }
}

void take_answers(bench::GaugeHost &host, const VariableValues &values, const CallbackAnswers &answers,
                  ModuleSnapshot &s) {
    // The given values become part of the key: variable 0x1A at 2.5 yields "shows with 0x1A=2.5".
    // Two snapshots therefore match on these fields only when taken with the same values.
    std::string given;
    for (const auto &value : values)
        given += (given.empty() ? "" : " ") + format("0x%X=%g", value.first, value.second);
    const std::string with = given.empty() ? "with every variable 0" : "with " + given;
    for (const ElementAnswer &answer : answers.elements)
        s.fields.push_back({host.element_name(answer.element) + ": shows " + with, answer.kind->seen(answer)});
}

} // namespace

// Adds to the fields and areas already in the snapshot, so it should start out empty. When the
// picture fails, everything taken before it remains filled in.
bool take_snapshot(bench::GaugeHost &host, const VariableValues &values, ModuleSnapshot &out,
                   std::string &why) {
    take_linkage(host, out);
    take_gauge(host, out);
    take_elements(host, out);
    take_areas(host, out);
    take_bitmaps(host, out);
    // One run of the callbacks supplies both the recorded answers and the picture, so the two
    // describe the same state.
    const CallbackAnswers answers = run_callbacks(host, values);
    take_answers(host, values, answers, out);
    PictureCache cache;
    return compose_picture(host, answers, cache, out.picture, why);
}

} // namespace gaugebench
