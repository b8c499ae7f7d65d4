// Playing the host: the table a module calls through, what a service call
// does to the host, and the module's routines called through its own records.
#include "gauge_bench.h"
#include "service_tables.h"

namespace bench {

namespace {

uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void call_routine(void *routine) { reinterpret_cast<ModuleRoutine>(routine)(); }

struct GaugeCall {
    void (*call)(GaugeHeader *, uint32_t);
    GaugeHeader *gauge;
    uint32_t value;
};

void call_gauge(void *context) {
    const GaugeCall &c = *static_cast<GaugeCall *>(context);
    c.call(c.gauge, c.value);
}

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
    connect_if_empty();
    return linkage_ && run("Linkage.init", call_routine, reinterpret_cast<void *>(linkage_->init));
}

bool GaugeHost::module_deinit() {
    connect_if_empty();
    return linkage_ && run("Linkage.deinit", call_routine, reinterpret_cast<void *>(linkage_->deinit));
}

bool GaugeHost::run_gauge(const char *field, void (*call)(GaugeHeader *, uint32_t), uint32_t value) {
    connect_if_empty();
    GaugeCall context = {call, gauge_, value};
    return run(std::string("GaugeHeader.") + field, call_gauge, &context);
}

bool GaugeHost::query() {
    return run_gauge("query", [](GaugeHeader *g, uint32_t) { g->query(); }, 0);
}
bool GaugeHost::install(uint32_t value) {
    return run_gauge("install", [](GaugeHeader *g, uint32_t v) { g->install(v); }, value);
}
bool GaugeHost::initialize() {
    return run_gauge("initialize", [](GaugeHeader *g, uint32_t) { g->initialize(); }, 0);
}
bool GaugeHost::update() {
    return run_gauge("update", [](GaugeHeader *g, uint32_t) { g->update(); }, 0);
}
bool GaugeHost::generate(uint32_t value) {
    return run_gauge("generate", [](GaugeHeader *g, uint32_t v) { g->generate(v); }, value);
}
bool GaugeHost::draw() {
    return run_gauge("draw", [](GaugeHeader *g, uint32_t) { g->draw(); }, 0);
}
bool GaugeHost::kill() {
    return run_gauge("kill", [](GaugeHeader *g, uint32_t) { g->kill(); }, 0);
}

} // namespace bench
