// The seven life-cycle routines: each hands the root element or the mouse-area
// list to the host's matching services and does nothing else.
#include "module_frame.h"

namespace {

// The host may move its table between calls, so it is read anew for each one.
// A host that never filled it gets no calls at all.
PanelServices *panel_services() {
    return static_cast<PanelServices *>(*static_cast<void *volatile *>(&ImportTable[0].table));
}

ElementHeader *root() { return *static_cast<ElementHeader *volatile *>(&element_list_anchor); }

// The host writes the address of the background's image record into the root
// during install_elements; the mouse areas get the address 4 bytes into it.
void *root_image_plus_4() {
    void *image = *static_cast<void *volatile *>(&panel_root.image);
    return reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(image) + 4);
}

template <auto PanelServices::*entry, typename... Args>
void call_service(Args... args) {
    if (PanelServices *services = panel_services())
        (services->*entry)(args...);
}

} // namespace

void __stdcall gauge_query() { call_service<&PanelServices::query_elements>(root()); }

void __stdcall gauge_install(uint32_t value) {
    call_service<&PanelServices::install_elements>(root(), value);
    call_service<&PanelServices::install_mouse_areas>(
        panel_mouse_areas, &gauge_header, root_image_plus_4());
    call_service<&PanelServices::register_mouse_areas>(panel_mouse_areas, &gauge_header);
}

void __stdcall gauge_initialize() { call_service<&PanelServices::initialize_elements>(root()); }

void __stdcall gauge_update() { call_service<&PanelServices::update_elements>(root()); }

void __stdcall gauge_generate(uint32_t value) {
    call_service<&PanelServices::generate_elements>(root(), value);
}

void __stdcall gauge_draw() { call_service<&PanelServices::draw_elements>(root()); }

void __stdcall gauge_kill() {
    call_service<&PanelServices::unregister_mouse_areas>(panel_mouse_areas, &gauge_header);
    call_service<&PanelServices::kill_elements>(root());
}
