// Every record a module shows the host, byte for byte at its offsets: the
// exported Linkage and ImportTable, the gauge header, the element tree, the
// failure list and the mouse-area list with its grammar.
#include <string.h>

#include <algorithm>
#include <utility>

#include "check.h"
#include "module_under_test.h"

namespace {

using bench::GaugeHost;

// The records store pointers as 4-byte fields, so pointers are compared in that form. Nothing is
// lost as long as the test is built as a 32-bit program, which the casts from field_u32 back to
// pointers need as well.
uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Fields are read by byte offset, not through the structures, so a shifted member shows up as a
// wrong value. all_zero takes a start and an end offset with the end left out: 12, 24 covers the
// fields at 12, 16 and 20, and 24 is already the gauge pointer.
void check_linkage_and_imports(const GaugeHost &host) {
    const void *linkage = host.linkage();
    check(field_u32(linkage, 0) == 0x13, "Linkage.module_id is 0x%x", field_u32(linkage, 0));
    check(field_u32(linkage, 4) != 0 && field_u32(linkage, 8) != 0, "Linkage names init and deinit");
    check(all_zero(linkage, 12, 24), "Linkage's flags, status and version are zero");
    check(field_u32(linkage, 24) == address(host.gauge()), "Linkage lists the gauge header");
    // The gauge list starts at offset 24 and ends with a null pointer, so a null at 28 means
    // exactly one gauge.
    check(field_u32(linkage, 28) == 0, "Linkage's gauge list ends after one header");

    const void *imports = host.import_table();
    check(field_u32(imports, 0) == 0x0F && field_u32(imports, 4) == 0,
          "ImportTable entry 0 is (0x%x, 0x%x), expected (0x0F, null)", field_u32(imports, 0),
          field_u32(imports, 4));
    // An entry is 8 bytes, an id and a pointer; the all-zero second entry ends the table.
    check(all_zero(imports, 8, 16), "ImportTable's end entry is zero");
}

void check_gauge_header(const GaugeHost &host, const ModuleExpectation &expected) {
    const void *header = host.gauge();
    check(field_u32(header, 0) == 610, "GaugeHeader.version is %u", field_u32(header, 0));
    const char *name = reinterpret_cast<const char *>(field_u32(header, 4));
    check(strcmp(name, expected.gauge_name) == 0, "gauge name \"%s\"", name);
    // Two steps lead to the root: the header holds the address of the anchor, and the anchor's
    // first field holds the address of the root element.
    const void *anchor = reinterpret_cast<const void *>(field_u32(header, 8));
    check(field_u32(anchor, 0) == address(host.root()), "element_list points to the anchor of the root");
    // Offsets 12 to 36 in steps of 4 are seven routine pointers. They are only tested for lying
    // inside the module; none is called here.
    for (size_t offset = 12; offset <= 36; offset += 4)
        check(host.contains(reinterpret_cast<const void *>(field_u32(header, offset)), 1),
              "GaugeHeader routine at offset %u lies in the module", static_cast<unsigned>(offset));
    check(field_u32(header, 40) == 0, "GaugeHeader.reserved is zero");
    check(field_u32(header, 44) == expected.width, "GaugeHeader.width is %u", field_u32(header, 44));
    check(all_zero(header, 48, 88), "GaugeHeader's last 40 bytes are zero");
    // The width is stored twice, in the header and in the background bitmap, and the two must
    // agree.
    check(static_cast<uint32_t>(host.gauge_size().cx) == expected.width,
          "the header's width equals the background's width %ld", host.gauge_size().cx);
}

// Checks the first 60 bytes, which root and children have in common. Offset 40, the children
// pointer, is left to check_elements because the root has a list there and the others have null.
// The caller passes the expected failure-list address, 0 for the root.
void check_element_header(const void *element, const ExpectedElement &e, const GaugeHost &host,
                          uint32_t failures) {
    check(field_u32(element, 0) == e.kind, "%s: kind %u", e.name, field_u32(element, 0));
    check(field_i32(element, 4) == e.resource_id, "%s: resource_id %d", e.name, field_i32(element, 4));
    check(field_i32(element, 8) == e.x && field_i32(element, 12) == e.y, "%s: position %d, %d",
          e.name, field_i32(element, 8), field_i32(element, 12));
    check(all_zero(element, 16, 32), "%s: previous_position and offset are zero", e.name);
    check(field_u32(element, 32) == address(host.gauge()), "%s: gauge is the module's header", e.name);
    check(field_u32(element, 36) == 0, "%s: previous_element is null", e.name);
    check(field_u32(element, 44) == failures, "%s: failures 0x%08x, expected 0x%08x", e.name,
          field_u32(element, 44), failures);
    check(field_u32(element, 48) == e.image_flags, "%s: image_flags %u", e.name, field_u32(element, 48));
    check(field_u32(element, 52) == e.special_flags, "%s: special_flags %u", e.name,
          field_u32(element, 52));
    check(field_u32(element, 56) == 0, "%s: reserved is zero", e.name);
}

// A ModuleVariable at offset: its id, and every other byte zero at build.
void check_variable(const void *element, size_t offset, uint32_t id, const char *name) {
    check(field_u32(element, offset) == id, "%s: variable at %u has id 0x%x, expected 0x%x", name,
          static_cast<unsigned>(offset), field_u32(element, offset), id);
    // The id takes 4 bytes and the zeros 24, so a variable is 28 bytes long; those at 60, 88 and
    // 116 therefore lie back to back and end at 144.
    check(all_zero(element, offset + 4, offset + 28), "%s: variable at %u is zero but for its id", name,
          static_cast<unsigned>(offset));
}

void check_elements(const GaugeHost &host, const ModuleExpectation &expected) {
    const auto &children = host.children();
    // The expected table counts the root as element 0, so it has one entry more than the host's
    // list of children.
    check(children.size() + 1 == expected.elements.size(), "the root has %u children",
          static_cast<unsigned>(children.size()));
    // The loop below takes elements[i + 1] for child i, which needs equal counts; with more
    // children than the table allows it would read past the table's end.
    if (children.size() + 1 != expected.elements.size())
        return;

    const void *root = host.root();
    // The list as it lies in the module, held against the host's own list in children: same
    // pointers, same order, and a null right after the last.
    const ElementHeader *const *list = host.root()->header.children;
    check(list[children.size()] == nullptr, "the children list ends with null");
    check_element_header(root, expected.elements[0], host, 0);
    check(field_u32(root, 60) == 0, "root: image is null until install");
    check(all_zero(root, 64, 80), "root: reserved tail is zero");

    // The first child's pointer becomes the expected value for all the children, so they must
    // share one failure list. This needs a table with at least one child.
    const uint32_t failure_list = field_u32(children[0], 44);
    const void *failures = reinterpret_cast<const void *>(failure_list);
    check(failure_list != 0 && host.contains(failures, 24), "the failure list lies in the module");
    // The condition is tested again because check only reports; reading 24 bytes at a bad address
    // could crash the test.
    if (failure_list != 0 && host.contains(failures, 24))
        check(field_u32(failures, 0) == 1 && field_u32(failures, 4) == 3 && all_zero(failures, 8, 24),
              "the failure list is (1, 3), the end record and 8 zero bytes");

    // Offset 88 holds the callback only in an element of kind 4. In kind 2 it is the id of the
    // second variable, so the first child in the table has to be a lamp for this comparison to
    // hold.
    const uint32_t lamp_callback = field_u32(children[0], 88);
    for (size_t i = 0; i < children.size(); ++i) {
        const ExpectedElement &e = expected.elements[i + 1];
        const void *element = children[i];
        check(children[i] == list[i], "%s is child %u", e.name, static_cast<unsigned>(i + 1));
        check_element_header(element, e, host, failure_list);
        check(field_u32(element, 40) == 0, "%s has no children", e.name);
        // Kind 4 is a lamp and kind 2 a readout, each with its own layout from offset 60 on. An
        // element of another kind gets the common checks alone.
        if (e.kind == 4) {
            check_variable(element, 60, e.variable_id, e.name);
            check(field_u32(element, 88) == lamp_callback, "%s shares the lamp callback", e.name);
            check(all_zero(element, 92, 112), "%s: reserved after callback is zero", e.name);
            check(field_u32(element, 112) == 1, "%s: picture_count %u", e.name, field_u32(element, 112));
            check(all_zero(element, 116, 132), "%s: reserved tail is zero", e.name);
        } else if (e.kind == 2) {
            // A readout has room for three variables, but only the first is in use; the other two
            // must be zero, id included.
            check_variable(element, 60, e.variable_id, e.name);
            check_variable(element, 88, 0, e.name);
            check_variable(element, 116, 0, e.name);
            check(all_zero(element, 144, 180), "%s: reserved after sources is zero", e.name);
            check(host.contains(reinterpret_cast<const void *>(field_u32(element, 180)), 1),
                  "%s: callback lies in the module", e.name);
            check(field_u32(element, 184) == 0 && field_u32(element, 188) == 0, "%s: text is null", e.name);
            check(field_i32(element, 192) == e.width && field_i32(element, 196) == e.height,
                  "%s: size %d x %d", e.name, field_i32(element, 192), field_i32(element, 196));
            check(all_zero(element, 200, 208), "%s: reserved after size is zero", e.name);
            check(field_u32(element, 208) == 0x00DFDF3F, "%s: fore_colour 0x%08x", e.name,
                  field_u32(element, 208));
            check(field_u32(element, 212) == 0, "%s: back_colour 0x%08x", e.name, field_u32(element, 212));
            check(field_u32(element, 216) == 0x005C5C5C, "%s: highlight_colour 0x%08x", e.name,
                  field_u32(element, 216));
            check(all_zero(element, 220, 248), "%s: reserved after colours is zero", e.name);
            const char *font = static_cast<const char *>(element) + 248;
            // "Courier New" has 11 letters, so comparing 12 bytes takes in the terminating zero.
            // The zeros from 260 to 280 fill the rest of a 32-byte field.
            check(memcmp(font, "Courier New", 12) == 0 && all_zero(element, 260, 280),
                  "%s: font_name \"Courier New\" in 12 bytes, then zeros", e.name);
            check(field_u32(element, 280) == 400 && field_u32(element, 284) == 1 &&
                      field_u32(element, 288) == 0x25,
                  "%s: weight %u, charset %u, text_flags 0x%x", e.name, field_u32(element, 280),
                  field_u32(element, 284), field_u32(element, 288));
            check(field_u32(element, 292) == e.char_count, "%s: char_count %u", e.name,
                  field_u32(element, 292));
            check(all_zero(element, 296, 308), "%s: reserved tail is zero", e.name);
        }
    }
}

// The host's lamps and readouts are the table's, in its order, by element
// number and variable.
void check_views(const GaugeHost &host, const ModuleExpectation &expected) {
    // Each kind has its own cursor, moved on only by an element of that kind. With kinds 4, 2, 4
    // for elements 1 to 3, the comparisons are with lamps[0], readouts[0] and lamps[1].
    size_t lamp = 0, readout = 0;
    for (size_t n = 1; n < expected.elements.size(); ++n) {
        const ExpectedElement &e = expected.elements[n];
        // The kind is tested first, so other elements cause no check, and the bound is tested
        // before the lamp is indexed.
        if (e.kind == 4 && check(lamp < host.lamps().size(), "%s is among the lamps", e.name)) {
            const bench::Lamp &l = host.lamps()[lamp++];
            // Element n is child n - 1, as the children leave out the root. Comparing addresses
            // shows that the view refers to the module's own record and not to a copy.
            check(l.element == n && l.variable == e.variable_id && &l.record->header == host.children()[n - 1],
                  "%s: lamp of element %u, variable 0x%x", e.name, static_cast<unsigned>(l.element), l.variable);
        }
        if (e.kind == 2 && check(readout < host.readouts().size(), "%s is among the readouts", e.name)) {
            const bench::Readout &r = host.readouts()[readout++];
            check(r.element == n && r.variable == e.variable_id && &r.record->header == host.children()[n - 1],
                  "%s: readout of element %u, variable 0x%x", e.name, static_cast<unsigned>(r.element),
                  r.variable);
        }
    }
    // Both cursors must have reached the end; otherwise the host lists a view that the table does
    // not have.
    check(lamp == host.lamps().size() && readout == host.readouts().size(),
          "%u lamps and %u readouts, no more", static_cast<unsigned>(host.lamps().size()),
          static_cast<unsigned>(host.readouts().size()));
}

void check_mouse_areas(const GaugeHost &host, const ModuleExpectation &expected) {
    const auto &areas = host.mouse_areas();
    check(areas.size() == expected.areas.size(), "%u mouse areas, expected %u",
          static_cast<unsigned>(areas.size()), static_cast<unsigned>(expected.areas.size()));
    // Differing counts are reported above, and the areas that both sides have are still compared.
    for (size_t i = 0; i < areas.size() && i < expected.areas.size(); ++i) {
        const ExpectedArea &e = expected.areas[i];
        const void *a = areas[i];
        // Pointer arithmetic on the first record: area i must lie exactly i records after it, so
        // the list is one unbroken array.
        check(areas[i] == areas[0] + i, "mouse area %u follows the one before", static_cast<unsigned>(i));
        check(field_u32(a, 0) == e.kind, "area %u: kind %u, expected %u", static_cast<unsigned>(i),
              field_u32(a, 0), e.kind);
        check(field_i32(a, 4) == e.x && field_i32(a, 8) == e.y && field_i32(a, 12) == e.width &&
                  field_i32(a, 16) == e.height,
              "area %u: box %d, %d, %d, %d", static_cast<unsigned>(i), field_i32(a, 4), field_i32(a, 8),
              field_i32(a, 12), field_i32(a, 16));
        check(field_i32(a, 20) == e.cursor, "area %u: cursor %d", static_cast<unsigned>(i), field_i32(a, 20));
        check(field_u32(a, 24) == e.help_id, "area %u: help_id 0x%x", static_cast<unsigned>(i),
              field_u32(a, 24));
        check(field_u32(a, 28) == e.mouse_flags, "area %u: mouse_flags 0x%x", static_cast<unsigned>(i),
              field_u32(a, 28));
        check(field_u32(a, 32) == e.event_id, "area %u: event_id 0x%x", static_cast<unsigned>(i),
              field_u32(a, 32));
        check(field_u32(a, 36) == 0 && field_u32(a, 40) == 0, "area %u: handler and data are null",
              static_cast<unsigned>(i));
    }

    // The grammar: a root parent, groups of one parent, children and an end of
    // parent, the root's end of parent, then the end of list.
    int depth = 0, deepest = 0;
    // Index of the entry that brought the depth back to 0, which is the root's end of parent in a
    // well-formed list.
    size_t root_closed_at = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        // Kind 1 opens a parent and kind 3 closes one; kind 2 is a child and belongs at depth 2,
        // inside a group inside the root. Any other kind, such as the end of list, leaves the
        // depth alone.
        uint32_t kind = areas[i]->kind;
        if (kind == 1)
            deepest = std::max(deepest, ++depth);
        else if (kind == 2)
            check(depth == 2, "area %u: a child directly inside its group", static_cast<unsigned>(i));
        else if (kind == 3 && --depth == 0)
            root_closed_at = i;
    }
    // Both numbers are needed: depth 0 shows that every parent was closed, and deepest 2 that
    // there was at least one group and none inside another.
    check(depth == 0 && deepest == 2, "the list nests exactly two levels (deepest %d, left open %d)",
          deepest, depth);
    // For the kinds 1, 1, 2, 3, 3 and the end of list, the depth runs 1, 2, 2, 1, 0. The root
    // closes at index 4, and 4 + 2 equals the 6 entries, so just one entry follows it.
    check(root_closed_at + 2 == areas.size(), "the root closes directly before the end of list");
}

// The lamp callback reads the 8 bytes of value at offset 12 and nothing else:
// the variable is put against a no-access page and its other bytes are junk.
void check_lamp_callback(GaugeHost &host) {
    // Takes the first child for a lamp, as check_elements does.
    IconElement *lamp = reinterpret_cast<IconElement *>(host.children()[0]);
    // The index is the value less one, neither rounded nor clamped, even for negative and
    // fractional values. These numbers are exact in binary, so == is a fair comparison.
    for (auto [value, index] : {std::pair{0.0, -1.0}, {1.0, 0.0}, {2.0, 1.0}, {-3.5, -4.5}}) {
        check(host.lamp_index(lamp, value) == index, "lamp index for %g", value);
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // Two adjacent pages, of which the second is then closed to all access, so that reading even
    // one byte into it faults.
    uint8_t *pages = static_cast<uint8_t *>(
        VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old);
    // 12 bytes of other fields and 8 of value make 20, so the value ends exactly at the page
    // boundary. The last 8 of a variable's 28 bytes would fall in the closed page.
    uint8_t *variable = pages + info.dwPageSize - 20;
    // Fills the id and everything else before the value with junk, so a callback that used any of
    // it would most likely give another index.
    memset(variable, 0xFF, 12);
    double one = 1.0;
    memcpy(variable + 12, &one, 8);
    // Calls through the record itself instead of host.lamp_index, because the variable has to be
    // this one at the page's edge.
    double index = lamp->callback(reinterpret_cast<ModuleVariable *>(variable));
    check(index == 0.0, "lamp index from the value at offset 12 alone: %g", index);
    // MEM_RELEASE requires a size of 0 and gives back both pages at once.
    VirtualFree(pages, 0, MEM_RELEASE);
}

} // namespace

// All the checks share one loaded module. Those that read records come first, since they expect
// variables still zero but for their ids; check_lamp_callback, which runs the module's code, comes
// last. The exit code is what check_summary returns.
int main(int argc, char **argv) {
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    check_linkage_and_imports(test.host);
    check_gauge_header(test.host, *test.expected);
    check_elements(test.host, *test.expected);
    check_views(test.host, *test.expected);
    check_mouse_areas(test.host, *test.expected);
    check_lamp_callback(test.host);
    return check_summary("records");
}
