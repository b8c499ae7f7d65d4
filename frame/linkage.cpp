// The module's exported records, its one gauge header and the DLL entry.
#include <windows.h>

#include "module_frame.h"
#include "panel_identity.h"

constinit ElementHeader *element_list_anchor = &panel_root.header;

constinit GaugeHeader gauge_header = {
    .version = gauge_header_version,
    .name = panel_gauge_name,
    .element_list = &element_list_anchor,
    .query = gauge_query,
    .install = gauge_install,
    .initialize = gauge_initialize,
    .update = gauge_update,
    .generate = gauge_generate,
    .draw = gauge_draw,
    .kill = gauge_kill,
    .reserved = 0,
    .width = panel_gauge_width,
    .reserved_tail = {},
};

extern "C" {

constinit ImportEntry ImportTable[2] = {
    {.table_id = panel_services_table_id, .table = nullptr},
    {.table_id = 0, .table = nullptr},
};

constinit struct Linkage Linkage = {
    .module_id = linkage_module_id,
    .init = module_init,
    .deinit = module_deinit,
    .module_flags = 0,
    .module_status = 0,
    .module_version = 0,
    .gauges = {&gauge_header, nullptr},
};

} // extern "C"

void __stdcall module_init() {}
void __stdcall module_deinit() {}

// The module's own entry point: nothing to set up, so every reason succeeds.
extern "C" BOOL WINAPI module_entry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
