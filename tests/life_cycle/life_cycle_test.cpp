// The seven life-cycle routines as the host meets them: which services each
// calls, in which order, with which arguments, and through which table.
#include <stdint.h>

#include <vector>

#include "check.h"
#include "module_under_test.h"

namespace {

using bench::GaugeHost;
using bench::ServiceCall;

uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

struct ExpectedCall {
    int entry;
    int arg_count;
    uint32_t args[3];
};

void check_calls(const GaugeHost &host, const char *what, int table,
                 const std::vector<ExpectedCall> &expected) {
    const std::vector<ServiceCall> &seen = host.calls();
    check(seen.size() == expected.size(), "%s: %u service calls, expected %u", what,
          static_cast<unsigned>(seen.size()), static_cast<unsigned>(expected.size()));
    for (size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
        const ServiceCall &s = seen[i];
        const ExpectedCall &e = expected[i];
        check(s.entry == e.entry && s.arg_count == e.arg_count && s.table == table,
              "%s, call %u: entry %d with %d arguments through table %d, expected entry %d "
              "with %d through table %d",
              what, static_cast<unsigned>(i), s.entry, s.arg_count, s.table, e.entry, e.arg_count,
              table);
        for (int a = 0; a < e.arg_count && a < 3; ++a)
            check(s.args[a] == e.args[a], "%s, call %u (entry %d), argument %d: 0x%08x, expected 0x%08x",
                  what, static_cast<unsigned>(i), e.entry, a + 1, s.args[a], e.args[a]);
    }
}

} // namespace

int main(int argc, char **argv) {
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    GaugeHost &host = test.host;

    const uint32_t root = address(*host.gauge()->element_list);
    const uint32_t header = address(host.gauge());
    const uint32_t list = address(host.mouse_areas().front());
    check(root == address(host.root()), "the anchor holds the root element");

    host.connect(0);
    host.clear_calls();
    host.module_init();
    host.module_deinit();
    check(host.calls().empty(), "module_init and module_deinit call no service (%u calls)",
          static_cast<unsigned>(host.calls().size()));

    // Every routine, with values whose every bit matters.
    for (uint32_t value : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
        host.clear_calls();
        host.query();
        host.install(value);
        host.initialize();
        host.update();
        host.generate(value);
        host.draw();
        host.kill();
        const uint32_t image_plus_4 = address(host.image_record(0)) + 4;
        check(field_u32(host.root(), 60) == image_plus_4 - 4,
              "install_elements left the image record 0x%08x in the root", image_plus_4 - 4);
        check_calls(host, "one whole life cycle", 0,
                    {{24, 1, {root}},
                     {25, 2, {root, value}},
                     {32, 3, {list, header, image_plus_4}},
                     {33, 2, {list, header}},
                     {26, 1, {root}},
                     {27, 1, {root}},
                     {28, 2, {root, value}},
                     {29, 1, {root}},
                     {34, 2, {list, header}},
                     {31, 1, {root}}});
    }

    // A second install with another image record passes that record + 4.
    host.use_image_record(1);
    host.clear_calls();
    host.install(7);
    check_calls(host, "install with a second image record", 0,
                {{25, 2, {root, 7}},
                 {32, 3, {list, header, address(host.image_record(1)) + 4}},
                 {33, 2, {list, header}}});
    host.use_image_record(0);

    // The host moves its table between two calls: the next call uses the new one.
    host.connect(1);
    host.clear_calls();
    host.update();
    host.kill();
    check_calls(host, "after the table moved", 1,
                {{27, 1, {root}}, {34, 2, {list, header}}, {31, 1, {root}}});

    // The table moves while install_elements runs: the rest of the install
    // goes through the new table.
    host.connect(0);
    host.switch_table_during_install(1);
    host.clear_calls();
    host.install(9);
    host.switch_table_during_install(-1);
    const std::vector<ServiceCall> &calls = host.calls();
    check(calls.size() == 3 && calls[0].table == 0 && calls[1].table == 1 && calls[2].table == 1,
          "install re-reads the table for each call (%u calls)", static_cast<unsigned>(calls.size()));

    // A host that never filled the table gets no call at all.
    host.import_table()[0].table = nullptr;
    host.clear_calls();
    host.query();
    host.install(1);
    host.initialize();
    host.update();
    host.generate(2);
    host.draw();
    host.kill();
    check(host.calls().empty(), "with no table, no call (%u calls)",
          static_cast<unsigned>(host.calls().size()));

    return check_summary("life_cycle");
}
