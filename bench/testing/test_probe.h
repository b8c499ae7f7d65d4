// Hooks for the bench's tests, in a library of their own that only the tests
// link: recording the service calls a module makes, moving it to the bench's
// other table in the middle of a routine, choosing the image record that
// install_elements hands out, pointing the module's anchor at another root
// in the middle of install, and handing a formatter a buffer of the test's.
// All of it works through the host's watcher (gauge_bench.h); nothing is
// switched on unless a test asks.
#pragma once

#include <vector>

#include "gauge_bench.h"

namespace bench::testing {

// The bench has two service tables, so a test can move a module to another.
class Probe {
public:
    // Table 0 or 1, shared by every GaugeHost; null for any other number.
    static PanelServices *table(int which);
    // Writes table 0 or 1 into the host's ImportTable entry.
    static void connect(GaugeHost &host, int table);

    // Starts or stops keeping every service call that reaches the host.
    static void record_calls(GaugeHost &host, bool on);
    static const std::vector<ServiceCall> &calls(const GaugeHost &host);
    static void clear_calls(GaugeHost &host);

    // After the next call of this entry that reaches the host, the host
    // writes that table into ImportTable, before the module's routine goes
    // on. Moves queue up and are taken in order.
    static void move_table_after(GaugeHost &host, int entry, int table);

    // The address install_elements writes into the root's image: 0 is the
    // host's own record (used unless a test picks another), 1 a second one
    // that the probe keeps for the host.
    static void *image_record(GaugeHost &host, int which);
    static void use_image_record(GaugeHost &host, int which);

    // After the next install_elements call that reaches the host, the host
    // writes this root into the module's element list anchor, before the
    // module's routine goes on; null asks for nothing. The test puts the
    // module's own root back afterwards.
    static void point_anchor_after_install(GaugeHost &host, ElementHeader *root);

    // Makes format() of this readout hand the formatter this buffer from now
    // on; null goes back to the bench's own.
    static void use_text_buffer(GaugeHost &host, const StringElement *readout, char *buffer);
};

} // namespace bench::testing
