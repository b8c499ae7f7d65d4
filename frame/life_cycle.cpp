// The seven life-cycle routines: each hands the root element or the mouse-area
// list to the host's matching services and does nothing else.
#include "module_frame.h"

namespace {

// The host may move its table between calls, so it is read anew for each one,
// before that call's arguments. A host that never filled it gets no calls.
PanelServices *panel_services() {
    return static_cast<PanelServices *>(*static_cast<void *volatile *>(&ImportTable[0].table));
}

ElementHeader *root() { return *static_cast<ElementHeader *volatile *>(&element_list_anchor); }

// The host writes the address of the background's image record into the root
// during install_elements; the mouse areas get the address 4 bytes into it.
// The root is found through the anchor, as the host finds it, and its image
// read only then.
void *root_image_plus_4() {
    StaticImageElement *background = reinterpret_cast<StaticImageElement *>(root());
    void *image = *static_cast<void *volatile *>(&background->image);
    return reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(image) + 4);
}

} // namespace

void __stdcall gauge_query() {
    if (PanelServices *services = panel_services())
        services->query_elements(root());
}

void __stdcall gauge_install(uint32_t value) {
    if (PanelServices *services = panel_services())
        services->install_elements(root(), value);
    if (PanelServices *services = panel_services())
        services->install_mouse_areas(panel_mouse_areas, &gauge_header, root_image_plus_4());
    if (PanelServices *services = panel_services())
        services->register_mouse_areas(panel_mouse_areas, &gauge_header);
}

void __stdcall gauge_initialize() {
    if (PanelServices *services = panel_services())
        services->initialize_elements(root());
}

void __stdcall gauge_update() {
    if (PanelServices *services = panel_services())
        services->update_elements(root());
}

void __stdcall gauge_generate(uint32_t value) {
    if (PanelServices *services = panel_services())
        services->generate_elements(root(), value);
}

void __stdcall gauge_draw() {
    if (PanelServices *services = panel_services())
        services->draw_elements(root());
}

void __stdcall gauge_kill() {
    if (PanelServices *services = panel_services())
        services->unregister_mouse_areas(panel_mouse_areas, &gauge_header);
    if (PanelServices *services = panel_services())
        services->kill_elements(root());
}
