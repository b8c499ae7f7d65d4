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

// A call belongs to the gauge whose root it names (entries 24 to 31), or
// whose header or list it names (32 to 34).
GaugeHost::GaugeState *GaugeHost::gauge_of(const ServiceCall &call) const {
    for (const auto &gauge : gauges_) {
        if (call.entry >= 24 && call.entry <= 31 && gauge->root && call.args[0] == word(gauge->root))
            return gauge.get();
        if (call.entry >= 32 && call.entry <= 34 && gauge->header &&
            (call.args[1] == word(gauge->header) ||
             (!gauge->mouse_areas.empty() && call.args[0] == word(gauge->mouse_areas.front()))))
            return gauge.get();
    }
    return nullptr;
}

bool GaugeHost::owns(const ServiceCall &call) const { return gauge_of(call) != nullptr; }

// install_elements gives the gauge's root its background image record;
// install_mouse_areas names the list. A watcher sees the call last.
void GaugeHost::take(const ServiceCall &call) {
    GaugeState *gauge = gauge_of(call);
    if (call.entry == 25 && gauge)
        gauge->root->image = gauge->image_record;
    if (call.entry == 32) {
        // A list installed under another header still belongs to the
        // routine that installed it.
        GaugeState *installing = gauge ? gauge : current_;
        installing->installed_list = reinterpret_cast<MouseArea *>(call.args[0]);
        installing->saw_installed_list = true;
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
    return watched_call(gauge_named(std::string("GaugeHeader.") + field), routine, call_gauge, &context)
        .returned();
}

// Each routine is named by its field and found through the gauge header.
#define GAUGE_ROUTINE(field, takes_value, value)                                                  \
    (current_->header ? run_gauge(#field, code(current_->header->field), takes_value, value)                          \
            : fail("module-not-loaded", "GaugeHeader." #field ": no module is loaded"))

bool GaugeHost::query() { return GAUGE_ROUTINE(query, false, 0); }
bool GaugeHost::install(uint32_t value) { return GAUGE_ROUTINE(install, true, value); }
bool GaugeHost::initialize() { return GAUGE_ROUTINE(initialize, false, 0); }
bool GaugeHost::update() { return GAUGE_ROUTINE(update, false, 0); }
bool GaugeHost::generate(uint32_t value) { return GAUGE_ROUTINE(generate, true, value); }
bool GaugeHost::draw() { return GAUGE_ROUTINE(draw, false, 0); }
bool GaugeHost::kill() { return GAUGE_ROUTINE(kill, false, 0); }

} // namespace bench
