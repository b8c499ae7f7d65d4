// Each entry of each table is its own __stdcall routine, stamped out by
// template over the table and entry number, so a call says exactly which
// entry of which table the module went through.
#include "service_tables.h"

#include <utility>

namespace bench {

std::vector<GaugeHost *> &live_hosts() {
    static std::vector<GaugeHost *> hosts;
    return hosts;
}

std::vector<GaugeHost *> &running_hosts() {
    static std::vector<GaugeHost *> hosts;
    return hosts;
}

void serve(const ServiceCall &call) {
    GaugeHost *host = nullptr;
    if (call.arg_count > 0)
        for (GaugeHost *candidate : live_hosts())
            if (candidate->owns(call)) {
                host = candidate;
                break;
            }
    if (!host && !running_hosts().empty())
        host = running_hosts().back();
    if (!host)
        return;
    if (call.arg_count == 0)
        host->abandon(call); // returns only when no routine of the host runs
    else
        host->take(call);
}

namespace {

uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// An entry no module may call: what it takes is unknown, so it reads nothing.
template <int T, int E> void __stdcall unused_entry() { serve({T, E, 0, {0, 0, 0}}); }

template <int T, int E> void __stdcall element_entry(ElementHeader *root) {
    serve({T, E, 1, {word(root), 0, 0}});
}

template <int T, int E> void __stdcall element_value_entry(ElementHeader *root, uint32_t value) {
    serve({T, E, 2, {word(root), value, 0}});
}

template <int T, int E> void __stdcall mouse_list_entry(MouseArea *list, GaugeHeader *header) {
    serve({T, E, 2, {word(list), word(header), 0}});
}

template <int T, int E>
void __stdcall mouse_install_entry(MouseArea *list, GaugeHeader *header, void *image_plus_4) {
    serve({T, E, 3, {word(list), word(header), word(image_plus_4)}});
}

template <int T, size_t... E> void fill_unused(PanelServices &table, std::index_sequence<E...>) {
    ((table.never_called[E] = reinterpret_cast<void *>(&unused_entry<T, E>)), ...);
}

template <int T> PanelServices make_table() {
    PanelServices table{};
    fill_unused<T>(table, std::make_index_sequence<24>());
    table.query_elements = element_entry<T, 24>;
    table.install_elements = element_value_entry<T, 25>;
    table.initialize_elements = element_entry<T, 26>;
    table.update_elements = element_entry<T, 27>;
    table.generate_elements = element_value_entry<T, 28>;
    table.draw_elements = element_entry<T, 29>;
    table.never_called_30 = reinterpret_cast<void *>(&unused_entry<T, 30>);
    table.kill_elements = element_entry<T, 31>;
    table.install_mouse_areas = mouse_install_entry<T, 32>;
    table.register_mouse_areas = mouse_list_entry<T, 33>;
    table.unregister_mouse_areas = mouse_list_entry<T, 34>;
    return table;
}

} // namespace

PanelServices *service_table(int table) {
    static PanelServices tables[] = {make_table<0>(), make_table<1>()};
    return table >= 0 && table < 2 ? &tables[table] : nullptr;
}

} // namespace bench
