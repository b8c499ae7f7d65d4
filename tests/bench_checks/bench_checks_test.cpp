// The bench's checks of the format, against test modules that each break one
// rule: load() must refuse each with an error naming the faulty record and
// let the module go, and must take the well-formed ones, leaving their
// records as built. The well-formed module's mouse areas also pin the hit
// rule where areas overlap or reach past their group.
// Usage: bench_checks_test <directory of the test modules>
#include <string>

#include "check.h"
#include "gauge_bench.h"

namespace {

using bench::GaugeHost;

std::string module_path(const char *dir, const char *module) {
    return std::string(dir) + "/bench." + module + ".gau";
}

struct RefusedCase {
    const char *module;
    const char *error;
};

constexpr RefusedCase refused[] = {
    {"unknown_element_kind", "element 2 (child 2 of the root): unknown kind 7"},
    {"child_outside_module", "element 2 (child 2 of the root) at 0x00000010 lies outside the module"},
    {"children_unterminated",
     "element 0 (the root): children array has no null terminator inside the module"},
    {"element_cycle", "element 3 (child 1 of element 1) is element 0 (the root) again; an element "
                      "appears in the tree only once"},
    {"read_only_element",
     "element 2 (child 2 of the root) lies in read-only memory; the host writes into it"},
    {"unknown_mouse_kind", "mouse area 3: kind 9 is not a mouse-area kind"},
    {"unclosed_root", "mouse area 4: end of list with 1 parent still open"},
    {"extra_end_of_parent",
     "mouse area 5: kind 3 after the root area was closed; only the end of list may follow"},
    {"missing_background",
     "bitmap resource 100 of element 0 (the root) is missing from the module"},
};

void check_refused(const char *dir) {
    for (const RefusedCase &c : refused) {
        const std::string path = module_path(dir, c.module);
        GaugeHost host;
        const bool loaded = host.load(path.c_str());
        check(!loaded && host.error() == c.error, "%s: %s with \"%s\", expected \"%s\"", c.module,
              loaded ? "loaded" : "refused", host.error().c_str(), c.error);
        check(GetModuleHandleA(path.c_str()) == nullptr && !host.gauge(),
              "%s: the refused module is let go", c.module);
    }
}

struct ClickCase {
    int x, y;
    int group, area;
    uint32_t event_id, help_id;
    const char *what;
};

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

void check_well_formed(const char *dir) {
    GaugeHost host;
    if (!check(host.load(module_path(dir, "well_formed").c_str()), "well_formed: refused with \"%s\"",
               host.error().c_str()))
        return;
    check(host.children().size() == 2, "well_formed: %u children",
          static_cast<unsigned>(host.children().size()));
    check(host.mouse_areas().size() == 10 && host.mouse_areas().back()->kind == mouse_end_of_list,
          "well_formed: %u mouse areas, ending with the end of list",
          static_cast<unsigned>(host.mouse_areas().size()));
    check(host.gauge_size().cx == 8 && host.gauge_size().cy == 6, "well_formed: gauge size %ld x %ld",
          host.gauge_size().cx, host.gauge_size().cy);
    // The dry install that found the mouse areas leaves nothing behind.
    check(host.import_table()[0].table == nullptr, "well_formed: ImportTable's table is null again");
    check(host.root()->image == nullptr, "well_formed: the root's image is null again");

    for (const ClickCase &c : clicks) {
        const bench::Hit hit = host.click(c.x, c.y);
        check(hit.group == c.group && hit.area == c.area && hit.event_id == c.event_id &&
                  hit.help_id == c.help_id,
              "click at %d, %d (%s): group %d, area %d, event 0x%x, help 0x%x", c.x, c.y, c.what,
              hit.group, hit.area, hit.event_id, hit.help_id);
    }
}

void check_empty_mouse_list(const char *dir) {
    GaugeHost host;
    if (!check(host.load(module_path(dir, "empty_mouse_list").c_str()),
               "empty_mouse_list: refused with \"%s\"", host.error().c_str()))
        return;
    check(host.mouse_areas().size() == 1, "empty_mouse_list: %u records",
          static_cast<unsigned>(host.mouse_areas().size()));
    const bench::Hit hit = host.click(0, 0);
    check(hit.group == -1 && hit.area == -1, "empty_mouse_list: a click finds group %d, area %d",
          hit.group, hit.area);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <directory of the test modules>\n", argv[0]);
        return 2;
    }
    check_refused(argv[1]);
    check_well_formed(argv[1]);
    check_empty_mouse_list(argv[1]);
    return check_summary("bench_checks");
}
