// The bench's checks of the format, against test modules that each break one
// rule: load() must refuse each with an error naming the faulty record and
// let the module go, and must take the well-formed ones, leaving their
// records as built. The well-formed module's mouse areas also pin the hit
// rule where areas overlap or reach past their group.
// Usage: bench_checks_test <directory of the test modules>
#include <ctype.h>

#include <iterator>
#include <string>

#include "bitmap_resource.h"
#include "check.h"
#include "gauge_bench.h"
#include "test_probe.h"

namespace {

using bench::GaugeHost;

// With dir "out", the module "unclosed_root" becomes "out/bench.unclosed_root.gau".
std::string module_path(const char *dir, const char *module) {
    return std::string(dir) + "/bench." + module + ".gau";
}

// A '?' in a case's error stands for one hex digit of an address that only
// the loaded module knows, a '*' for any run of characters (an offset of
// any length); every error ends with the id of the rule it broke.
struct RefusedCase {
    const char *module;
    const char *error;
};

// The pattern must cover the whole error, not just its start. The star is tried first as an empty
// run and then takes one more character per recursion, so in "+0x*)" against "+0x1A40)" it grows
// until the closing bracket fits.
bool matches(const char *error, const char *pattern) {
    // This test comes before the one for the end of the strings, so that a star can still match
    // nothing once the error is used up; the check of *error keeps the recursion from stepping
    // past the terminating NUL.
    if (*pattern == '*')
        return matches(error, pattern + 1) || (*error && matches(error + 1, pattern));
    // Once either string ends, they match only if both end here.
    if (!*pattern || !*error)
        return !*pattern && !*error;
    // isxdigit is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    if (*pattern == '?' ? !isxdigit(static_cast<unsigned char>(*error)) : *pattern != *error)
        return false;
    return matches(error + 1, pattern + 1);
}

bool matches(const std::string &error, const char *pattern) { return matches(error.c_str(), pattern); }

// One row per broken module, named without the prefix and extension that module_path adds. The
// overflow rows sit just outside the range of a signed 32-bit integer: 2147483645 + 4 is
// 2147483649, two above the maximum of 2147483647, and -2147483647 - 5 is -2147483652, four below
// the minimum of -2147483648.
constexpr RefusedCase refused[] = {
    // The header of an element of a kind the bench does not read is checked as any.
    {"unread_children_outside", "element 1 (child 1 of the root): children points outside the module [pointer-outside-module]"},
    {"unread_failures_outside", "element 1 (child 1 of the root): failures points outside the module [pointer-outside-module]"},
    {"child_outside_module", "element 2 (child 2 of the root) at 0x00000010 lies outside the module [pointer-outside-module]"},
    {"children_unterminated",
     "element 0 (the root): children array has no null terminator inside the module: its terminating null may be missing [list-unterminated]"},
    {"element_cycle", "element 3 (child 1 of element 1) is element 0 (the root) again; an element "
                      "appears in the tree only once [element-repeated]"},
    {"read_only_element",
     "element 2 (child 2 of the root) lies in read-only memory; the host writes into it [record-read-only]"},
    {"unknown_mouse_kind", "mouse area 3: kind 9 is not a mouse-area kind [mouse-kind-unknown]"},
    {"unclosed_root", "mouse area 4: end of list with 1 parent still open [mouse-list-grammar]"},
    {"extra_end_of_parent",
     "mouse area 5: kind 3 after the root area was closed; only the end of list may follow [mouse-list-grammar]"},
    {"missing_background",
     "bitmap resource 100 of element 0 (the root) is missing from the module [bitmap-missing]"},
    {"root_not_static",
     "element 0 (the root): kind 2, but the root must be a static image (kind 0) [root-not-image]"},
    {"callback_outside", "element 2 (child 2 of the root): callback points outside the module [pointer-outside-module]"},
    {"failures_outside", "element 2 (child 2 of the root): failures points outside the module [pointer-outside-module]"},
    {"children_outside", "element 0 (the root): children points outside the module [pointer-outside-module]"},
    {"record_past_end",
     "element 2 (child 2 of the root): its 80-byte record runs past the end of the module [pointer-outside-module]"},
    {"no_bitmap_id", "element 0 (the root): resource_id 0 names no bitmap resource [bitmap-missing]"},
    {"first_not_parent",
     "mouse area 0: kind 2, but a list begins with the root area, a parent [mouse-list-grammar]"},
    {"negative_width", "mouse area 2: width -3 is negative [area-size-negative]"},
    {"negative_height", "mouse area 2: height -1 is negative [area-size-negative]"},
    {"x_overflow", "mouse area 2: x 2147483645 + width 4 overflows a 32-bit integer [area-overflow]"},
    {"y_overflow", "mouse area 2: y 2000000000 + height 200000000 overflows a 32-bit integer [area-overflow]"},
    {"parent_x_overflow", "mouse area 2: its parent's x in gauge pixels 2147483637 + its x 20 "
                          "overflows a 32-bit integer [area-overflow]"},
    {"parent_y_overflow", "mouse area 2: its parent's y in gauge pixels -2147483647 + its y -5 "
                          "overflows a 32-bit integer [area-overflow]"},
    {"gauge_x_overflow",
     "mouse area 2: x in gauge pixels 2147483647 + width 2 overflows a 32-bit integer [area-overflow]"},
    {"bitmap_short", "bitmap resource 100 of element 0 (the root): 12 bytes, too short for a "
                     "bitmap header [bitmap-unreadable]"},
    {"bitmap_core_header",
     "bitmap resource 100 of element 0 (the root): header size 12, expected a BITMAPINFOHEADER [bitmap-unreadable]"},
    {"bitmap_zero_width", "bitmap resource 100 of element 0 (the root): size 0 x 6 [bitmap-unreadable]"},
    {"no_linkage", "the module exports no Linkage [export-missing]"},
    {"no_import_table", "the module exports no ImportTable [export-missing]"},
    {"linkage_outside", "Linkage lies outside the module [pointer-outside-module]"},
    {"init_outside", "Linkage.init points outside the module [pointer-outside-module]"},
    {"deinit_outside", "Linkage.deinit points outside the module [pointer-outside-module]"},
    {"no_gauge", "Linkage.gauges lists no gauge [no-gauge]"},
    {"no_services_entry", "ImportTable has no entry for the PanelServices table (id 0x0F) [no-services-entry]"},
    {"import_read_only",
     "ImportTable lies in read-only memory; the host writes its table address there [record-read-only]"},
    {"gauge_outside", "GaugeHeader at 0x00000010 (Linkage.gauges[0]) lies outside the module [pointer-outside-module]"},
    {"name_outside", "GaugeHeader.name points outside the module [pointer-outside-module]"},
    {"routine_outside", "GaugeHeader.draw points outside the module [pointer-outside-module]"},
    {"element_list_outside", "GaugeHeader.element_list points outside the module [pointer-outside-module]"},
    {"no_install_mouse_areas", "GaugeHeader.install made no install_mouse_areas call, so the "
                               "mouse-area list is unknown [mouse-list-unknown]"},
    {"list_outside",
     "mouse-area list: install_mouse_areas was given a list outside the module [pointer-outside-module]"},
    {"forbidden_in_install",
     "GaugeHeader.install at 0x???????? (bench.forbidden_in_install.gau+0x*) called PanelServices entry 5, which no module may call [forbidden-entry]"},
    {"gauges_unterminated", "Linkage.gauges has no null terminator inside the module [list-unterminated]"},
    {"import_unterminated", "ImportTable has no end entry inside the module [list-unterminated]"},
    {"name_unterminated", "GaugeHeader.name has no NUL inside the module [list-unterminated]"},
    {"failures_unterminated",
     "element 0 (the root): failure list has no end record inside the module [list-unterminated]"},
    {"areas_unterminated", "mouse-area list: no end-of-list record inside the module [list-unterminated]"},
};

void check_refused(const char *dir) {
    for (const RefusedCase &c : refused) {
        const std::string path = module_path(dir, c.module);
        // A new host for each case, so no error or module of the previous row can carry over into
        // this one.
        GaugeHost host;
        const bool loaded = host.load(path.c_str());
        // Being refused is not enough: the error must fit the pattern up to its rule id, so a
        // module refused for another reason fails here.
        check(!loaded && matches(host.error(), c.error), "%s: %s with \"%s\", expected \"%s\"", c.module,
              loaded ? "loaded" : "refused", host.error().c_str(), c.error);
        // The host is still alive at this point, so load() itself must have released the module;
        // leaving that to the destructor would fail. GetModuleHandleA adds no reference, so asking
        // does not keep the module loaded.
        check(GetModuleHandleA(path.c_str()) == nullptr && !host.gauge(),
              "%s: the refused module is let go", c.module);
    }
}

// A click in gauge pixels and the hit it must give. Group and area are indices into the mouse-area
// list, -1 for none, and the ids are 0 where nothing supplies them.
struct ClickCase {
    int x, y;
    int group, area;
    uint32_t event_id, help_id;
    const char *what;
};

// The gauge is 8 x 6, so 7, 5 is its last pixel, and 8, 0 and 0, 6 are the first ones outside. The
// click at 1, 5 lies in area 6, whose rows are 3 to 5, but its group, area 5, covers only rows 3
// and 4; the hit therefore falls back to the root, group 0. The click at 6, 4 shows that a group
// gives its help id even when no child is hit.
constexpr ClickCase clicks[] = {
    {3, 1, 1, 2, 0x101, 0xA1, "where both children of a group hold it: the first"},
    {5, 1, 1, 3, 0x102, 0xA1, "in the second child alone"},
    {1, 4, 5, 6, 0x103, 0xB2, "in the second group's child"},
    {6, 4, 5, -1, 0, 0xB2, "in the second group beside its child"},
    {1, 5, 0, -1, 0, 0x10, "in that child's box but below its group"},
    {7, 5, 0, -1, 0, 0x10, "last pixel of the gauge, inside the whole-gauge root area"},
    {8, 0, -1, -1, 0, 0, "right of the gauge"},
    {0, 6, -1, -1, 0, 0, "below the gauge"},
    {-1, 0, -1, -1, 0, 0, "left of the gauge"},
};

// An index into the mouse-area list and the box that absolute_box() must return for it.
struct BoxCase {
    size_t area;
    Box box;
};

// Area 6 keeps its full height of 3 although its group ends a row earlier: boxes are moved to
// gauge pixels but not clipped to the parent. Index 10 is the first one past the ten records.
constexpr BoxCase boxes[] = {
    {0, {0, 0, 8, 6}},  // the all-zero root area is the whole gauge
    {5, {0, 3, 8, 2}},
    {6, {1, 3, 2, 3}},  // its group's corner added
    {7, {0, 0, 0, 0}},  // an end of parent has no box
    {10, {0, 0, 0, 0}}, // past the list
};

void check_well_formed(const char *dir) {
    GaugeHost host;
    // check() also serves as the condition: if the load fails, the accessors below would have no
    // module to describe, so the function stops here.
    if (!check(host.load(module_path(dir, "well_formed").c_str()), "well_formed: refused with \"%s\"",
               host.error().c_str()))
        return;
    // The cast makes the argument fit %u, since a variadic call does not convert a size_t by
    // itself.
    check(host.children().size() == 2, "well_formed: %u children",
          static_cast<unsigned>(host.children().size()));
    // The size is tested first, so back() is not reached on an empty list. The end-of-list record
    // counts as one of the ten.
    check(host.mouse_areas().size() == 10 && host.mouse_areas().back()->kind == mouse_end_of_list,
          "well_formed: %u mouse areas, ending with the end of list",
          static_cast<unsigned>(host.mouse_areas().size()));
    check(host.gauge_size().cx == 8 && host.gauge_size().cy == 6, "well_formed: gauge size %ld x %ld",
          host.gauge_size().cx, host.gauge_size().cy);
    // The dry install that found the mouse areas leaves nothing behind.
    check(host.import_table()[0].table == nullptr, "well_formed: ImportTable's table is null again");
    check(host.root()->image == nullptr, "well_formed: the root's image is null again");

    // The typed views and names of the walk.
    const auto &lamps = host.lamps();
    const auto &readouts = host.readouts();
    // The size test guards the index into the vector. Comparing addresses, not contents, proves
    // that the typed view refers to the very record the walk found and not to a copy of it.
    check(lamps.size() == 1 && lamps[0].element == 1 && lamps[0].variable == 0x10 &&
              &lamps[0].record->header == host.children()[0],
          "well_formed: one lamp, element 1, variable 0x10 (%u lamps)", static_cast<unsigned>(lamps.size()));
    // The same for the readout, which is the root's second child and so element 2.
    check(readouts.size() == 1 && readouts[0].element == 2 && readouts[0].variable == 0x11 &&
              &readouts[0].record->header == host.children()[1],
          "well_formed: one readout, element 2, variable 0x11 (%u readouts)",
          static_cast<unsigned>(readouts.size()));
    // Element numbers start at the root with 0, while a name counts children from 1.
    check(host.element_name(0) == "element 0 (the root)" &&
              host.element_name(2) == "element 2 (child 2 of the root)",
          "well_formed: element names \"%s\", \"%s\"", host.element_name(0).c_str(),
          host.element_name(2).c_str());
    // Covers the whole-gauge root, a group, a child moved by its group's corner, and two indices
    // that must give an all-zero box.
    for (const BoxCase &c : boxes) {
        const Box b = host.absolute_box(c.area);
        check(b.x == c.box.x && b.y == c.box.y && b.width == c.box.width && b.height == c.box.height,
              "well_formed: area %u in gauge pixels %d, %d, %d x %d", static_cast<unsigned>(c.area), b.x,
              b.y, b.width, b.height);
    }

    for (const ClickCase &c : clicks) {
        const bench::Hit hit = host.hit_test(c.x, c.y);
        // All four values must agree, so a click that finds the right area but takes its help id
        // from the wrong level still fails.
        check(hit.group == c.group && hit.area == c.area && hit.event_id == c.event_id &&
                  hit.help_id == c.help_id,
              "click at %d, %d (%s): group %d, area %d, event 0x%x, help 0x%x", c.x, c.y, c.what,
              hit.group, hit.area, hit.event_id, hit.help_id);
    }
}

// Children of children: every element in the walk with its parent and depth,
// the lamps and readouts of every level among the views, each by its number.
// A background in two languages: the gauge's size is that of the bitmap the
// reader picks (1033), the one the format checks and the pictures read.
void check_background_in_two_languages(const char *dir) {
    // Two readers have to agree here: the host, which derives the gauge size while loading, and
    // load_bitmap_resource(), called directly on the same module. If they picked different
    // languages, their sizes would differ.
    GaugeHost host;
    if (!check(host.load(module_path(dir, "two_languages").c_str()),
               "two_languages: refused with \"%s\"", host.error().c_str()))
        return;
    bench::BitmapResource bitmap;
    std::string why;
    // The result is kept instead of returning on failure, so that the check below can print the
    // reason in why.
    const bool read = bench::load_bitmap_resource(host.module(), 100, bitmap, why);
    // The fixed 8 x 6 is needed beside the comparison: without it, both readers could agree on the
    // bitmap of the wrong language.
    check(read && bitmap.width == 8 && bitmap.height == 6 && host.gauge_size().cx == bitmap.width &&
              host.gauge_size().cy == bitmap.height,
          "two_languages: gauge size %ld x %ld, bitmap 100 read as %d x %d (%s)",
          host.gauge_size().cx, host.gauge_size().cy, bitmap.width, bitmap.height, why.c_str());
}

// Loads a tree four levels deep and compares the walk with a table, then checks the root's
// children, the lamp and readout views, and finally that the deepest readout can be used.
void check_nested_elements(const char *dir) {
    GaugeHost host;
    if (!check(host.load(module_path(dir, "nested_elements").c_str()),
               "nested_elements: refused with \"%s\"", host.error().c_str()))
        return;
    struct Expected {
        uint32_t kind;
        int parent; // -1 for the root
        unsigned depth;
        const char *name;
    };
    // The position in this table is the element number. Numbers run level by level: the root's two
    // children are 1 and 2, and the child of element 1 comes after them as 3. A depth-first walk
    // would number that child 2 and fail.
    const Expected tree[] = {
        {element_static_image, -1, 0, "element 0 (the root)"},
        {element_icon, 0, 1, "element 1 (child 1 of the root)"},
        {element_string, 0, 1, "element 2 (child 2 of the root)"},
        {element_icon, 1, 2, "element 3 (child 1 of element 1)"},
        {element_string, 3, 3, "element 4 (child 1 of element 3)"},
    };
    const auto &elements = host.elements();
    // Stopping on a wrong count keeps tree[n] in the loop below within the table.
    if (!check(elements.size() == std::size(tree), "nested_elements: %u elements",
               static_cast<unsigned>(elements.size())))
        return;
    for (size_t n = 0; n < elements.size(); ++n) {
        const bench::TreeElement &e = elements[n];
        // The root has no parent; -1 stands for that, so one comparison with the table serves
        // every element.
        const int parent = e.parent ? static_cast<int>(*e.parent) : -1;
        check(e.header->kind == tree[n].kind && parent == tree[n].parent &&
                  e.depth == tree[n].depth && host.element_name(n) == tree[n].name,
              "nested_elements: element %u is kind %u, parent %d, depth %u, \"%s\"",
              static_cast<unsigned>(n), e.header->kind, parent, e.depth,
              host.element_name(n).c_str());
    }
    // children() holds the root's direct children only, so elements 3 and 4 must not appear in it
    // although the walk finds them.
    check(&host.root()->header == elements[0].header && host.children().size() == 2 &&
              host.children()[0] == elements[1].header && host.children()[1] == elements[2].header,
          "nested_elements: the root's children are elements 1 and 2");

    const auto &lamps = host.lamps();
    const auto &readouts = host.readouts();
    // Lamps are listed in the order of their element numbers, and the element field holds the
    // number in the whole tree, not the position among the lamps: lamps[1] is element 3.
    check(lamps.size() == 2 && lamps[0].element == 1 && lamps[0].variable == 0x10 &&
              lamps[1].element == 3 && lamps[1].variable == 0x12 &&
              &lamps[1].record->header == elements[3].header,
          "nested_elements: lamps 1 (0x10) and 3 (0x12) (%u lamps)", static_cast<unsigned>(lamps.size()));
    // Element 4 lies three levels down, so this fails if the views stop at the root's children.
    check(readouts.size() == 2 && readouts[0].element == 2 && readouts[0].variable == 0x11 &&
              readouts[1].element == 4 && readouts[1].variable == 0x13 &&
              &readouts[1].record->header == elements[4].header,
          "nested_elements: readouts 2 (0x11) and 4 (0x13) (%u readouts)",
          static_cast<unsigned>(readouts.size()));
    // The innermost readout's formatter is reached through the walk.
    if (readouts.size() == 2) {
        // The text is read back only after connect() and format() have run. The value 42.0 must
        // come out with leading zeros to five digits.
        host.connect();
        host.format(readouts[1].record, 42.0);
        check(std::string(host.text_buffer(readouts[1].record)) == "00042",
              "nested_elements: the inner readout writes \"%s\" for 42",
              host.text_buffer(readouts[1].record));
    }
}

// Elements of kinds the bench does not read load: each is walked with its
// children, read no further than its header (one of them ends the image), and
// named by one finding of its own level, whatever else the module holds.
void check_unread_kinds(const char *dir) {
    // The findings expected from both modules, in element order, without the rule id that is put
    // in front when they are compared.
    const char *expected[] = {
        "element 1 (child 1 of the root): the bench does not read elements of kind 1 (it reads 0, 2 and 4), "
        "so this element's own fields and callbacks are not judged",
        "element 2 (child 2 of the root): the bench does not read elements of kind 6 (it reads 0, 2 and 4), "
        "so this element's own fields and callbacks are not judged",
    };
    // Both modules must give the same four elements and the same two findings, so one set of
    // checks serves them; if one is refused, the other is still tested.
    for (const char *module : {"unread_kinds", "unread_at_image_end"}) {
        GaugeHost host;
        if (!check(host.load(module_path(dir, module).c_str()), "%s: refused with \"%s\"", module,
                   host.error().c_str()))
            continue;
        const auto &elements = host.elements();
        // Element 3 has element 2 as its parent, which shows that the walk goes on through the
        // children of an element whose kind is not read.
        check(elements.size() == 4 && elements[1].header->kind == 1 && elements[2].header->kind == 6 &&
                  elements[3].header->kind == element_icon && elements[3].parent == 2u,
              "%s: %u elements, the lamp a child of element 2", module, static_cast<unsigned>(elements.size()));
        // Reading the variable 0x12 shows that the lamp's own fields are used even though its
        // parent's are not.
        check(host.lamps().size() == 1 && host.lamps()[0].element == 3 && host.lamps()[0].variable == 0x12,
              "%s: the lamp under the unread element is read (%u lamps)", module,
              static_cast<unsigned>(host.lamps().size()));
        // Only findings of the unread level are collected, so findings of other levels do not
        // disturb the count.
        std::vector<std::string> unread;
        for (const bench::Finding &f : host.record_findings())
            if (f.rule->level == bench::RuleLevel::unread)
                unread.push_back(std::string(f.rule->id) + ": " + f.what);
        check(unread.size() == std::size(expected), "%s: %u unread findings", module,
              static_cast<unsigned>(unread.size()));
        // Bounded by both lengths: after a wrong count, which has failed already, the texts
        // present are still compared without running past either list.
        for (size_t i = 0; i < unread.size() && i < std::size(expected); ++i)
            check(unread[i] == std::string("element-kind-unread: ") + expected[i], "%s: finding \"%s\"", module,
                  unread[i].c_str());
    }
}

// The list holds nothing but its end record, which the host must accept and still count.
void check_empty_mouse_list(const char *dir) {
    GaugeHost host;
    if (!check(host.load(module_path(dir, "empty_mouse_list").c_str()),
               "empty_mouse_list: refused with \"%s\"", host.error().c_str()))
        return;
    check(host.mouse_areas().size() == 1, "empty_mouse_list: %u records",
          static_cast<unsigned>(host.mouse_areas().size()));
    // Without a root area even the corner pixel belongs to nothing, so both indices are -1.
    const bench::Hit hit = host.hit_test(0, 0);
    check(hit.group == -1 && hit.area == -1, "empty_mouse_list: a click finds group %d, area %d",
          hit.group, hit.area);
}

// Reads ESP, so it builds only for 32-bit x86 with GCC-style assembly. The value includes whatever
// frame this function has, so only two readings taken from the same caller can be compared.
// Without volatile the compiler could merge the two readings into one, and they would then agree
// whatever happened in between.
uintptr_t stack_pointer() {
    uintptr_t esp;
    __asm__ volatile("movl %%esp, %0" : "=r"(esp));
    return esp;
}

// A routine that calls an entry no module may call is stopped there, its
// stack as it was: the bench's call returns false, the caller's stack
// pointer is unchanged, and the module goes on working.
void check_forbidden_entries_stop(const char *dir) {
    GaugeHost host;
    if (!check(host.load(module_path(dir, "raw_well_formed").c_str()),
               "raw_well_formed: refused with \"%s\"", host.error().c_str()))
        return;
    // The routine is a pointer to a GaugeHost member, so a single loop can drive both update() and
    // draw().
    struct StopCase {
        bool (GaugeHost::*routine)();
        const char *error;
    };
    const StopCase stops[] = {
        {&GaugeHost::update,
         "GaugeHeader.update at 0x???????? (*) called PanelServices entry 0, which no module may call [forbidden-entry]"},
        {&GaugeHost::draw,
         "GaugeHeader.draw at 0x???????? (*) called PanelServices entry 30, which no module may call [forbidden-entry]"},
    };
    for (const StopCase &c : stops) {
        // The stack is measured around the whole loop, not each call, so that small losses add up:
        // 4 bytes left behind per call would show as 4000.
        const uintptr_t before = stack_pointer();
        bool stopped = true;
        // The call stands to the left of &&, so it runs all 1000 times even after stopped has
        // become false; the other way round, the first failure would end the calls.
        for (int i = 0; i < 1000; ++i)
            stopped = !(host.*c.routine)() && stopped;
        const uintptr_t after = stack_pointer();
        // The error is the one left by the last call, and the pattern leaves the address and the
        // module offset open.
        check(stopped && matches(host.error(), c.error), "stopped 1000 times with \"%s\", expected \"%s\"",
              host.error().c_str(), c.error);
        check(before == after, "%s: stack pointer 0x%08x before, 0x%08x after", c.error,
              static_cast<unsigned>(before), static_cast<unsigned>(after));
    }
    // After 2000 stopped calls the same host must still run ordinary routines, so a stop may not
    // leave it in a failed state.
    check(host.install(1) && host.kill(), "the module still installs and kills: \"%s\"",
          host.error().c_str());
}

// A module file is played by one GaugeHost at a time: a second is refused
// and leaves the first one's module loaded and working; once the first lets
// it go, it loads again.
void check_one_host_per_module(const char *dir) {
    const std::string path = module_path(dir, "raw_well_formed");
    // The error begins with the path exactly as it was given to load().
    const std::string expected = path + " is loaded already by another host in this process [module-load]";
    {
        // The inner block ends the life of both hosts before the reload below; without it, the
        // first host would still hold the module there.
        GaugeHost first;
        if (!check(first.load(path.c_str()), "raw_well_formed: refused with \"%s\"",
                   first.error().c_str()))
            return;
        GaugeHost second;
        // An exact comparison, as this text holds no address. The refused host must also show no
        // gauge.
        check(!second.load(path.c_str()) && second.error() == expected && !second.gauge(),
              "second host: \"%s\", expected \"%s\"", second.error().c_str(), expected.c_str());
        // The same handle and a working install and kill show that refusing the second host did
        // not release the module under the first one.
        check(GetModuleHandleA(path.c_str()) == first.module() && first.install(1) && first.kill(),
              "the first host's module stays loaded and working: \"%s\"", first.error().c_str());
    }
    // This succeeds only if the first host gave up its claim to the file when it was destroyed.
    GaugeHost again;
    check(again.load(path.c_str()), "loaded again after the first host let it go: \"%s\"",
          again.error().c_str());
}

// An entry no module may call, reached while no routine runs (from a
// module's thread, say), belongs to no host: it returns to its caller and
// changes no host.
void check_forbidden_entry_outside_routine(const char *dir) {
    GaugeHost host;
    if (!check(host.load(module_path(dir, "raw_well_formed").c_str()),
               "raw_well_formed: refused with \"%s\"", host.error().c_str()))
        return;
    // Fetched after the load, and used to call the entries directly, with no host routine running
    // around them.
    PanelServices *const table = bench::testing::Probe::table(0);
    struct OutsideCase {
        int entry;
        void *routine;
    };
    // Entries 0 and 23 come from the never_called array, while entry 30 is a member of its own.
    const OutsideCase outside[] = {
        {0, table->never_called[0]}, {23, table->never_called[23]}, {30, table->never_called_30}};
    for (const OutsideCase &c : outside) {
        const uintptr_t before = stack_pointer();
        // A __stdcall function removes its own arguments from the stack. None are passed here, so
        // the stack pointer must be the same after the call as before it.
        reinterpret_cast<void(__stdcall *)()>(c.routine)();
        const uintptr_t after = stack_pointer();
        // The host is loaded but has no routine running, so the call must not be recorded as its
        // error.
        check(before == after && host.error().empty(),
              "entry %d outside a routine: stack pointer 0x%08x before, 0x%08x after, error \"%s\"",
              c.entry, static_cast<unsigned>(before), static_cast<unsigned>(after), host.error().c_str());
    }
    check(host.install(1) && host.kill(), "the module still installs and kills: \"%s\"",
          host.error().c_str());
}

void check_cannot_load(const char *dir) {
    const std::string path = module_path(dir, "absent");
    GaugeHost host;
    // 126 is the Windows code for a module that was not found.
    const std::string expected = "cannot load the module: Windows error 126";
    // rfind() with position 0 looks only at the start of the string, so this is a prefix test; any
    // text after the error number is left open.
    check(!host.load(path.c_str()) && host.error().rfind(expected, 0) == 0,
          "absent module: \"%s\"", host.error().c_str());
}

} // namespace

// Runs every group in turn; a failed check does not keep the later groups from running. The groups
// keep their hosts in local variables, which matters because three of them load raw_well_formed
// and a module file can have only one host at a time.
int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <directory of the test modules>\n", argv[0]);
        // A wrong call ends with 2 before any module is loaded.
        return 2;
    }
    check_refused(argv[1]);
    check_well_formed(argv[1]);
    check_nested_elements(argv[1]);
    check_unread_kinds(argv[1]);
    check_background_in_two_languages(argv[1]);
    check_empty_mouse_list(argv[1]);
    check_forbidden_entries_stop(argv[1]);
    check_one_host_per_module(argv[1]);
    check_forbidden_entry_outside_routine(argv[1]);
    check_cannot_load(argv[1]);
    // The summary's result becomes the exit status of the program.
    return check_summary("bench_checks");
}
