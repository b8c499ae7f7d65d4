// The probe's state for each host, kept in a watcher of that host.
#include "test_probe.h"

#include <stdint.h>

#include <map>
#include <memory>
#include <utility>

#include "service_tables.h"

namespace bench::testing {

namespace {

// Keeps the low 32 bits of an address, the form in which it is compared with a ServiceCall
// argument.
uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

class HostProbe final : public HostWatcher {
public:
    void service_called(GaugeHost &host, const ServiceCall &call) override {
        if (recording)
            calls.push_back(call);
        // The second record replaces the root's image only when the call's first argument is the
        // host's current root.
        if (call.entry == 25 && host.root() && call.args[0] == word(host.root()) && second_image)
            host.root()->image = image_record;
        // Works once: the request is cleared below, so later calls of entry 25 leave the anchor
        // alone.
        if (call.entry == 25 && anchor_after_install) {
            *host.gauge()->element_list = anchor_after_install;
            anchor_after_install = nullptr;
        }
        // Only the front move is looked at, and one call takes at most one. With {25, 1} and {7,
        // 0} queued, a call of entry 7 changes nothing until a call of 25 has moved the host to
        // table 1.
        if (!table_moves.empty() && table_moves.front().first == call.entry) {
            host.connect(service_table(table_moves.front().second));
            table_moves.erase(table_moves.begin());
        }
    }
    char *text_buffer_for(const StringElement *readout) override {
        auto chosen = chosen_buffers.find(readout);
        return chosen == chosen_buffers.end() ? nullptr : chosen->second;
    }
    // Drops what belongs to the unloaded module, including buffers keyed by its readouts'
    // addresses; recording and second_image stay as set.
    void module_unloaded(GaugeHost &) override {
        calls.clear();
        table_moves.clear();
        chosen_buffers.clear();
    }

    bool recording = false;
    std::vector<ServiceCall> calls;
    std::vector<std::pair<int, int>> table_moves; // (after entry, move to table)
    uint8_t image_record[64] = {};
    bool second_image = false;
    ElementHeader *anchor_after_install = nullptr;
    std::map<const StringElement *, char *> chosen_buffers;
};

// One probe per host, watching it from the first hook a test uses.
HostProbe &probe(GaugeHost &host) {
    static std::map<const GaugeHost *, std::unique_ptr<HostProbe>> probes;
    auto &found = probes[&host];
    if (!found)
        found = std::make_unique<HostProbe>();
    // Runs at every lookup, not just the first; the map owns the probe and the host gets a plain
    // pointer.
    host.watch(found.get());
    return *found;
}

} // namespace

PanelServices *Probe::table(int which) { return service_table(which); }

void Probe::connect(GaugeHost &host, int table) { host.connect(service_table(table)); }

void Probe::record_calls(GaugeHost &host, bool on) {
    HostProbe &p = probe(host);
    p.recording = on;
    if (!on)
        p.calls.clear();
}

const std::vector<ServiceCall> &Probe::calls(const GaugeHost &host) {
    // The cast is needed because looking up a probe may create it and sets the host's watcher.
    return probe(const_cast<GaugeHost &>(host)).calls;
}

void Probe::clear_calls(GaugeHost &host) { probe(host).calls.clear(); }

void Probe::move_table_after(GaugeHost &host, int entry, int table) {
    probe(host).table_moves.push_back({entry, table});
}

void *Probe::image_record(GaugeHost &host, int which) {
    // Any number but 1 gives the host's own record.
    return which == 1 ? probe(host).image_record : host.image_record();
}

void Probe::use_image_record(GaugeHost &host, int which) {
    // Other numbers leave the choice unchanged.
    if (which == 0 || which == 1)
        probe(host).second_image = which == 1;
}

void Probe::point_anchor_after_install(GaugeHost &host, ElementHeader *root) {
    probe(host).anchor_after_install = root;
}

void Probe::use_text_buffer(GaugeHost &host, const StringElement *readout, char *buffer) {
    HostProbe &p = probe(host);
    if (buffer)
        p.chosen_buffers[readout] = buffer;
    else
        p.chosen_buffers.erase(readout);
}

} // namespace bench::testing
