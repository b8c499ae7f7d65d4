// Playing the host: the table a module calls through, the image records that
// install_elements hands out, and the module's routines called through its
// own records.
#include "gauge_bench.h"
#include "service_tables.h"

namespace bench {

void GaugeHost::drive() { driving_host() = this; }

PanelServices *GaugeHost::services(int table) {
    return table >= 0 && table < table_count ? service_table(table) : nullptr;
}

void GaugeHost::connect(int table) {
    if (!services_entry_ || table < 0 || table >= table_count)
        return;
    drive();
    services_entry_->table = services(table);
}

void *GaugeHost::image_record(int which) { return image_records_[which == 1 ? 1 : 0]; }

void GaugeHost::use_image_record(int which) {
    if (which == 0 || which == 1)
        image_in_use_ = which;
}

// install_elements gives the module's root its background image record, and
// may move the module to another table, as a host may.
void GaugeHost::record(const ServiceCall &call) {
    calls_.push_back(call);
    if (call.entry != 25)
        return;
    if (root_ && call.args[0] == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(root_)))
        root_->image = image_record(image_in_use_);
    if (switch_table_ >= 0)
        connect(switch_table_);
}

void GaugeHost::module_init() { if (linkage_) { drive(); linkage_->init(); } }
void GaugeHost::module_deinit() { if (linkage_) { drive(); linkage_->deinit(); } }

void GaugeHost::query() { if (gauge_) { drive(); gauge_->query(); } }
void GaugeHost::install(uint32_t value) { if (gauge_) { drive(); gauge_->install(value); } }
void GaugeHost::initialize() { if (gauge_) { drive(); gauge_->initialize(); } }
void GaugeHost::update() { if (gauge_) { drive(); gauge_->update(); } }
void GaugeHost::generate(uint32_t value) { if (gauge_) { drive(); gauge_->generate(value); } }
void GaugeHost::draw() { if (gauge_) { drive(); gauge_->draw(); } }
void GaugeHost::kill() { if (gauge_) { drive(); gauge_->kill(); } }

} // namespace bench
