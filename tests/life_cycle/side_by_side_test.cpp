// Modules loaded by different hosts in one process: each service call
// reaches the host of the module that made it, found by its arguments, even
// when the test calls a module's routines itself and no host is running.
// Usage: side_by_side_test <module path>...
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "gauge_bench.h"
#include "test_probe.h"

namespace {

using bench::GaugeHost;
using bench::testing::Probe;

uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Every call a host kept names its own root, list or header.
void check_own_calls(const GaugeHost &host, const char *path, size_t expected_count) {
    const auto &calls = Probe::calls(host);
    check(calls.size() == expected_count, "%s: %u calls, expected %u", path,
          static_cast<unsigned>(calls.size()), static_cast<unsigned>(expected_count));
    for (const bench::ServiceCall &call : calls) {
        const bool own = call.entry >= 32 ? call.args[1] == address(host.gauge())
                                          : call.args[0] == address(host.root());
        check(own, "%s: entry %d with 0x%08x, 0x%08x is its own module's", path, call.entry,
              call.args[0], call.args[1]);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <module path> <module path>...\n", argv[0]);
        return 2;
    }
    std::vector<std::unique_ptr<GaugeHost>> hosts;
    for (int i = 1; i < argc; ++i) {
        hosts.push_back(std::make_unique<GaugeHost>());
        if (!check(hosts.back()->load(argv[i]), "%s: %s", argv[i], hosts.back()->error().c_str()))
            return check_summary("side_by_side");
        Probe::record_calls(*hosts.back(), true);
        hosts.back()->connect();
    }

    // Routines called through the records, by turns, with no host running.
    for (int round = 0; round < 3; ++round)
        for (auto &host : hosts) {
            host->gauge()->update();
            host->gauge()->install(5);
            host->gauge()->kill();
        }
    for (size_t i = 0; i < hosts.size(); ++i) {
        check_own_calls(*hosts[i], argv[i + 1], 3 * 6);
        check(hosts[i]->root()->image == Probe::image_record(*hosts[i], 0),
              "%s: install_elements gave the root its own host's image record", argv[i + 1]);
    }

    // One module file, one host: a second would share its records.
    GaugeHost second;
    const std::string expected = std::string(argv[1]) + " is loaded already by another host in this process [module-load]";
    check(!second.load(argv[1]) && second.error() == expected, "a second host of %s: \"%s\"", argv[1],
          second.error().c_str());
    return check_summary("side_by_side");
}
