// Hooks for the bench's tests, kept apart from the host's own interface:
// recording the service calls a module makes, moving it to the bench's other
// table in the middle of a routine, choosing the image record that
// install_elements hands out, pointing the module's anchor at another root
// in the middle of install, and handing a formatter a buffer of the test's.
// Nothing here is switched on unless a test asks, so a host that runs for
// hours keeps nothing of its calls.
#pragma once

#include <vector>

#include "gauge_bench.h"

namespace bench::testing {

// The bench has two service tables, so a test can move a module to another.
inline constexpr int table_count = 2;

class Probe {
public:
    // Table 0 or 1, shared by every GaugeHost; null for any other number.
    static PanelServices *table(int which);
    // Writes table 0 or 1 into the host's ImportTable entry.
    static void connect(GaugeHost &host, int table);

    // Starts or stops keeping every service call that reaches the host.
    static void record_calls(GaugeHost &host, bool on);
    static const std::vector<ServiceCall> &calls(const GaugeHost &host) { return host.calls_; }
    static void clear_calls(GaugeHost &host) { host.calls_.clear(); }

    // After the next call of this entry that reaches the host, the host
    // writes that table into ImportTable, before the module's routine goes
    // on. Moves queue up and are taken in order.
    static void move_table_after(GaugeHost &host, int entry, int table) {
        host.table_moves_.push_back({entry, table});
    }

    // The address install_elements writes into the root's image. Each
    // GaugeHost has two image records of its own, 0 (used unless a test picks
    // another) and 1.
    static void *image_record(GaugeHost &host, int which) {
        return host.image_records_[which == 1 ? 1 : 0];
    }
    static void use_image_record(GaugeHost &host, int which) {
        if (which == 0 || which == 1)
            host.image_in_use_ = which;
    }

    // After the next install_elements call that reaches the host, the host
    // writes this root into the module's element list anchor, before the
    // module's routine goes on; null asks for nothing. The test puts the
    // module's own root back afterwards.
    static void point_anchor_after_install(GaugeHost &host, ElementHeader *root) {
        host.anchor_after_install_ = root;
    }

    // Makes format() of this readout hand the formatter this buffer from now
    // on; null goes back to the bench's own.
    static void use_text_buffer(GaugeHost &host, const StringElement *readout, char *buffer);
};

} // namespace bench::testing
