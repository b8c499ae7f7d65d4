// @NAME@: a small gauge module for the instrument panel of Flight Simulator
// 98. The host loads this DLL, reads the exported Linkage and ImportTable,
// writes its table of panel services into ImportTable and calls the routines
// of the gauge's header; everything the host draws is described by the
// records below, and no code of the module builds them.
//
// The gauge, 128 x 64 pixels on its background (picture 100):
//   - an AP button at (8, 8), 32 x 16, whose lamp (picture 200) lights while
//     host variable 0x67 is 1; a click on it sends event 0x1002C;
//   - a heading readout at (56, 8), 56 x 20, three digits of variable 0x6B;
//   - a minus mark at (56, 36) and a plus mark at (96, 36), each 16 x 16,
//     sending events 0x10158 and 0x10157 (held, they repeat).
// gauge_frame.h says of every field who fills it: [set] here, [host] the
// host at run time, [zero] nobody.
#include <windows.h>

#include "gauge_frame.h"

extern "C" ImportEntry ImportTable[2];
extern GaugeHeader gauge;
extern ElementHeader *element_list_anchor;

namespace {

// The host's services, read anew at each call: the host writes the table's
// address into ImportTable before it calls any routine.
PanelServices *services() { return static_cast<PanelServices *>(ImportTable[0].table); }

// The lamp's callback: the host writes the variable's value into `source`
// and shows the lamp's one picture while the callback returns 0; -1 shows
// none (the button as painted on the background).
double __stdcall lamp_on_variable(ModuleVariable *source) { return source->value == 1.0 ? 0.0 : -1.0; }

extern StringElement heading_readout;

// The readout's formatter: the host passes the variable's value and draws
// what the formatter writes into the readout's text buffer (the host's,
// through `text`). The value returned is the host's to keep.
double __stdcall format_heading(double value) {
    int degrees = 0;
    if (value >= 0.0 && value < 1000.0)
        degrees = static_cast<int>(value);
    wsprintfA(heading_readout.text, "%03d", degrees);
    return value;
}

constinit IconElement ap_lamp = {
    .header = {.kind = element_icon, .resource_id = 200, .position = {8, 8}, .gauge = &gauge},
    .source = {.id = 0x67},
    .callback = lamp_on_variable,
    .picture_count = 1,
};

constinit StringElement heading_readout = {
    .header = {.kind = element_string, .resource_id = -1, .position = {56, 8}, .gauge = &gauge},
    .sources = {{.id = 0x6B}, {.id = 0}, {.id = 0}},
    .callback = format_heading,
    .size = {56, 20},
    .fore_colour = 0x00DFDF3F,   // cyan
    .back_colour = 0x00000000,   // black
    .highlight_colour = 0x005C5C5C,
    .font_name = "Courier New",
    .font_weight = 400,
    .font_charset = 1,
    .text_flags = 0x25,          // centred on one line
    .char_count = 3,
};

constinit ElementHeader *background_children[] = {&ap_lamp.header, &heading_readout.header, nullptr};

// The root element: the background, with the lamp and the readout as its children.
constinit StaticImageElement background = {
    .header = {.kind = element_static_image, .resource_id = 100, .position = {0, 0}, .gauge = &gauge,
               .children = background_children},
};

// The click areas: the root (a box of zeros covers the whole gauge), then a
// parent per control with its help id, and the child that sends the event.
// A child's box is relative to its parent's corner.
constexpr uint32_t press_flags = 0x20000000;  // a click sends the event once
constexpr uint32_t repeat_flags = 0x20200000; // a held press repeats it
constinit MouseArea mouse_areas[] = {
    {.kind = mouse_parent, .box = {0, 0, 0, 0}, .cursor = -1},
    {.kind = mouse_parent, .box = {8, 8, 32, 16}, .cursor = -1, .help_id = 0x1},
    {.kind = mouse_child, .box = {0, 0, 32, 16}, .cursor = 5, .mouse_flags = press_flags, .event_id = 0x1002C},
    {.kind = mouse_end_of_parent, .cursor = -1},
    {.kind = mouse_parent, .box = {56, 36, 56, 16}, .cursor = -1, .help_id = 0x2},
    {.kind = mouse_child, .box = {0, 0, 16, 16}, .cursor = 2, .mouse_flags = repeat_flags, .event_id = 0x10158},
    {.kind = mouse_child, .box = {40, 0, 16, 16}, .cursor = 1, .mouse_flags = repeat_flags, .event_id = 0x10157},
    {.kind = mouse_end_of_parent, .cursor = -1},
    {.kind = mouse_end_of_parent, .cursor = -1},
    {.kind = mouse_end_of_list, .cursor = -1},
};

// The seven routines of the gauge: each hands the root element (or the
// click areas) to the host's matching service.
void __stdcall query() { services()->query_elements(element_list_anchor); }
void __stdcall install(uint32_t value) {
    services()->install_elements(element_list_anchor, value);
    // The host has written the background's image record by now; the click
    // areas are given the address 4 bytes into it.
    services()->install_mouse_areas(mouse_areas, &gauge, static_cast<char *>(background.image) + 4);
    services()->register_mouse_areas(mouse_areas, &gauge);
}
void __stdcall initialize() { services()->initialize_elements(element_list_anchor); }
void __stdcall update() { services()->update_elements(element_list_anchor); }
void __stdcall generate(uint32_t value) { services()->generate_elements(element_list_anchor, value); }
void __stdcall draw() { services()->draw_elements(element_list_anchor); }
void __stdcall kill() {
    services()->unregister_mouse_areas(mouse_areas, &gauge);
    services()->kill_elements(element_list_anchor);
}
void __stdcall nothing() {}

} // namespace

constinit ElementHeader *element_list_anchor = &background.header;

constinit GaugeHeader gauge = {
    .version = gauge_header_version,
    .name = "@NAME@",
    .element_list = &element_list_anchor,
    .query = query,
    .install = install,
    .initialize = initialize,
    .update = update,
    .generate = generate,
    .draw = draw,
    .kill = kill,
    .width = 128,
};

extern "C" {
// The host's table ids; it writes each table's address beside its id.
constinit ImportEntry ImportTable[2] = {{.table_id = panel_services_table_id}, {}};
// What the host reads first: the module's routines and its gauges, ended by null.
constinit struct Linkage Linkage = {
    .module_id = linkage_module_id,
    .init = nothing,
    .deinit = nothing,
    .gauges = {&gauge, nullptr},
};
// The DLL's entry: nothing to set up or tear down.
BOOL WINAPI gauge_entry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}
