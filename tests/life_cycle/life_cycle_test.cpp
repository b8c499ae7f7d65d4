// The seven life-cycle routines as the host meets them: which services each
// calls, in which order, with which arguments, and through which table.
#include <stdint.h>

#include <utility>
#include <vector>

#include "check.h"
#include "module_under_test.h"
#include "test_probe.h"

namespace {

using bench::GaugeHost;
using bench::ServiceCall;
using bench::testing::Probe;

uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

struct ExpectedCall {
    int table;
    int entry;
    int arg_count;
    uint32_t args[3];
};

void check_calls(const GaugeHost &host, const char *what, const std::vector<ExpectedCall> &expected) {
    const std::vector<ServiceCall> &seen = Probe::calls(host);
    check(seen.size() == expected.size(), "%s: %u service calls, expected %u", what,
          static_cast<unsigned>(seen.size()), static_cast<unsigned>(expected.size()));
    for (size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
        const ServiceCall &s = seen[i];
        const ExpectedCall &e = expected[i];
        check(s.entry == e.entry && s.arg_count == e.arg_count && s.table == e.table,
              "%s, call %u: entry %d with %d arguments through table %d, expected entry %d "
              "with %d through table %d",
              what, static_cast<unsigned>(i), s.entry, s.arg_count, s.table, e.entry, e.arg_count,
              e.table);
        for (int a = 0; a < e.arg_count && a < 3; ++a)
            check(s.args[a] == e.args[a], "%s, call %u (entry %d), argument %d: 0x%08x, expected 0x%08x",
                  what, static_cast<unsigned>(i), e.entry, a + 1, s.args[a], e.args[a]);
    }
}

// Table moves queued as (after entry, to table) and the calls they must give.
struct MoveCase {
    const char *what;
    std::vector<std::pair<int, int>> moves;
    bool (*routine)(GaugeHost &);
    std::vector<ExpectedCall> expected;
};

} // namespace

int main(int argc, char **argv) {
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    GaugeHost &host = test.host;

    const uint32_t root = address(*host.gauge()->element_list);
    const uint32_t header = address(host.gauge());
    const uint32_t list = address(host.mouse_areas().front());

    Probe::record_calls(host, true);
    Probe::connect(host, 0);
    check(host.module_init() && host.module_deinit(), "module_init and module_deinit run to the end");
    check(Probe::calls(host).empty(), "module_init and module_deinit call no service (%u calls)",
          static_cast<unsigned>(Probe::calls(host).size()));

    // Every routine, with values whose every bit matters.
    for (uint32_t value : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
        Probe::clear_calls(host);
        const bool ran = host.query() && host.install(value) && host.initialize() && host.update() &&
                         host.generate(value) && host.draw() && host.kill();
        check(ran, "one whole life cycle with 0x%08x runs to the end: %s", value, host.error().c_str());
        const uint32_t image_plus_4 = address(Probe::image_record(host, 0)) + 4;
        check_calls(host, "one whole life cycle",
                    {{0, 24, 1, {root}},
                     {0, 25, 2, {root, value}},
                     {0, 32, 3, {list, header, image_plus_4}},
                     {0, 33, 2, {list, header}},
                     {0, 26, 1, {root}},
                     {0, 27, 1, {root}},
                     {0, 28, 2, {root, value}},
                     {0, 29, 1, {root}},
                     {0, 34, 2, {list, header}},
                     {0, 31, 1, {root}}});
    }

    // A second install with another image record passes that record + 4.
    Probe::use_image_record(host, 1);
    Probe::clear_calls(host);
    check(host.install(7), "second install: %s", host.error().c_str());
    check_calls(host, "install with a second image record",
                {{0, 25, 2, {root, 7}},
                 {0, 32, 3, {list, header, address(Probe::image_record(host, 1)) + 4}},
                 {0, 33, 2, {list, header}}});
    Probe::use_image_record(host, 0);

    // The root is found through the anchor when the mouse areas are
    // installed: with the anchor pointed at a second root (a copy with its
    // own image record) once install_elements returns, that root's image + 4
    // is passed.
    StaticImageElement second_root = *reinterpret_cast<StaticImageElement *>(*host.gauge()->element_list);
    second_root.image = Probe::image_record(host, 1);
    Probe::point_anchor_after_install(host, reinterpret_cast<ElementHeader *>(&second_root));
    Probe::clear_calls(host);
    check(host.install(5), "install with a second root: %s", host.error().c_str());
    *host.gauge()->element_list = reinterpret_cast<ElementHeader *>(static_cast<uintptr_t>(root));
    check_calls(host, "install with the anchor pointed at a second root",
                {{0, 25, 2, {root, 5}},
                 {0, 32, 3, {list, header, address(Probe::image_record(host, 1)) + 4}},
                 {0, 33, 2, {list, header}}});
    const uint32_t image_plus_4 = address(Probe::image_record(host, 0)) + 4;

    // The host moves its table between two calls, also inside one routine:
    // the next call goes through the new one.
    const MoveCase moves[] = {
        {"moved between update and kill", {{27, 1}}, [](GaugeHost &h) { return h.update() && h.kill(); },
         {{0, 27, 1, {root}}, {1, 34, 2, {list, header}}, {1, 31, 1, {root}}}},
        {"moved between the two calls of kill", {{34, 1}}, [](GaugeHost &h) { return h.kill(); },
         {{0, 34, 2, {list, header}}, {1, 31, 1, {root}}}},
        {"moved after each call of install", {{25, 1}, {32, 0}},
         [](GaugeHost &h) { return h.install(9); },
         {{0, 25, 2, {root, 9}}, {1, 32, 3, {list, header, image_plus_4}}, {0, 33, 2, {list, header}}}},
        {"moved between the last two calls of install", {{32, 1}},
         [](GaugeHost &h) { return h.install(9); },
         {{0, 25, 2, {root, 9}}, {0, 32, 3, {list, header, image_plus_4}}, {1, 33, 2, {list, header}}}},
    };
    for (const MoveCase &c : moves) {
        Probe::connect(host, 0);
        for (auto [entry, table] : c.moves)
            Probe::move_table_after(host, entry, table);
        Probe::clear_calls(host);
        check(c.routine(host), "%s: runs to the end", c.what);
        check_calls(host, c.what, c.expected);
    }

    // A host that never filled the table gets no call at all.
    host.import_table()[0].table = nullptr;
    Probe::clear_calls(host);
    GaugeHeader *gauge = host.gauge();
    gauge->query();
    gauge->install(1);
    gauge->initialize();
    gauge->update();
    gauge->generate(2);
    gauge->draw();
    gauge->kill();
    check(Probe::calls(host).empty(), "with no table, no call (%u calls)",
          static_cast<unsigned>(Probe::calls(host).size()));

    return check_summary("life_cycle");
}
