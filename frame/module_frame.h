// What the frame defines in every module, and what each panel supplies to it.
#pragma once

#include "gauge_frame.h"

// Defined by the frame.
extern "C" ImportEntry ImportTable[2];          // exported, ordinal 1
extern "C" struct Linkage Linkage;              // exported, ordinal 2
extern GaugeHeader gauge_header;                // the module's one gauge
extern ElementHeader *element_list_anchor;      // holds the root element
extern FailureRecord failure_list[3];           // shared by every element but the root

void __stdcall module_init();
void __stdcall module_deinit();

void __stdcall gauge_query();
void __stdcall gauge_install(uint32_t value);
void __stdcall gauge_initialize();
void __stdcall gauge_update();
void __stdcall gauge_generate(uint32_t value);
void __stdcall gauge_draw();
void __stdcall gauge_kill();

double __stdcall lamp_index_from_flag(ModuleVariable *source);

// Supplied by the panel, next to its panel_identity.h (gauge name and width).
extern StaticImageElement panel_root;  // the background element, root of the tree
extern MouseArea panel_mouse_areas[];  // the mouse-area list, root area first
