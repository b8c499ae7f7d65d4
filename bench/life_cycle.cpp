// Playing the host: the table a module calls through, what a service call
// does to the host, and the module's routines called through its own records.
#include "call_thunk.h"
#include "gauge_bench.h"
#include "service_tables.h"

namespace bench {

namespace {

uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

template <typename Routine> const void *code(Routine routine) {
    return reinterpret_cast<const void *>(routine);
}

// A gauge routine through the call thunk: with its one argument or none.
struct GaugeCall {
    const void *routine;
    bool takes_value;
    uint32_t value;
};

void call_gauge(void *context) {
    const GaugeCall &c = *static_cast<GaugeCall *>(context);
    if (c.takes_value)
        call_module_code(c.routine, {c.value}, false);
    else
        call_module_code(c.routine, {}, false);
}

void call_routine(void *routine) { call_module_code(routine, {}, false); }

} // namespace

void GaugeHost::connect() { connect(service_table(0)); }

void GaugeHost::connect(PanelServices *table) {
    if (services_entry_ && table)
        services_entry_->table = table;
}

// A host fills ImportTable before it calls any routine; a table already there
// (the test's other one, say) stays.
void GaugeHost::connect_if_empty() {
    if (services_entry_ && !services_entry_->table)
        connect();
}

bool GaugeHost::owns(const ServiceCall &call) const {
    if (call.entry >= 24 && call.entry <= 31)
        return root_ && call.args[0] == word(root_);
    if (call.entry >= 32 && call.entry <= 34)
        return gauge_ && (call.args[1] == word(gauge_) ||
                          (!mouse_areas_.empty() && call.args[0] == word(mouse_areas_.front())));
    return false;
}

// install_elements gives the module's root its background image record;
// install_mouse_areas names the list. A watcher sees the call last.
void GaugeHost::take(const ServiceCall &call) {
    if (call.entry == 25 && root_ && call.args[0] == word(root_))
        root_->image = image_record_;
    if (call.entry == 32) {
        installed_list_ = reinterpret_cast<MouseArea *>(call.args[0]);
        saw_installed_list_ = true;
    }
    if (watcher_)
        watcher_->service_called(*this, call);
}

bool GaugeHost::module_init() {
    if (!linkage_)
        return fail("module-not-loaded", "Linkage.init: no module is loaded");
    connect_if_empty();
    return watched_call("Linkage.init", code(linkage_->init), call_routine,
                reinterpret_cast<void *>(linkage_->init))
        .returned();
}

bool GaugeHost::module_deinit() {
    if (!linkage_)
        return fail("module-not-loaded", "Linkage.deinit: no module is loaded");
    connect_if_empty();
    return watched_call("Linkage.deinit", code(linkage_->deinit), call_routine,
                reinterpret_cast<void *>(linkage_->deinit))
        .returned();
}

bool GaugeHost::run_gauge(const char *field, const void *routine, bool takes_value,
                          uint32_t value) {
    connect_if_empty();
    GaugeCall context = {routine, takes_value, value};
    return watched_call(std::string("GaugeHeader.") + field, routine, call_gauge, &context).returned();
}

// Each routine is named by its field and found through the gauge header.
#define GAUGE_ROUTINE(field, takes_value, value)                                                  \
    (gauge_ ? run_gauge(#field, code(gauge_->field), takes_value, value)                          \
            : fail("module-not-loaded", "GaugeHeader." #field ": no module is loaded"))

bool GaugeHost::query() { return GAUGE_ROUTINE(query, false, 0); }
bool GaugeHost::install(uint32_t value) { return GAUGE_ROUTINE(install, true, value); }
bool GaugeHost::initialize() { return GAUGE_ROUTINE(initialize, false, 0); }
bool GaugeHost::update() { return GAUGE_ROUTINE(update, false, 0); }
bool GaugeHost::generate(uint32_t value) { return GAUGE_ROUTINE(generate, true, value); }
bool GaugeHost::draw() { return GAUGE_ROUTINE(draw, false, 0); }
bool GaugeHost::kill() { return GAUGE_ROUTINE(kill, false, 0); }

} // namespace bench
