// The record formats shared by a gauge module and its host.
//
// Every record here is read by the host straight out of the module's data, so
// each layout is fixed to the byte: little-endian, 32-bit pointers, fields on
// 4-byte boundaries with no gaps (a 64-bit float may start at any multiple of
// 4). Each field says who fills it:
//   [set]  set in the module's initialised data at build time;
//   [host] zero or null at build, written by the host at run time;
//   [zero] zero at build, never read or written by module code.
// No module code writes any record; they lie in writable memory because the
// host writes into some of their fields.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if !defined(_WIN32) || defined(_WIN64)
#error "gauge records are laid out for 32-bit Windows"
#endif

#pragma pack(push, 4)

struct GaugeHeader;
struct ElementHeader;
struct ModuleVariable;
struct MouseArea;

// Every routine that crosses between module and host pops its own arguments.
using ModuleRoutine = void(__stdcall *)();
using LifeCycleRoutine = void(__stdcall *)();
using LifeCycleValueRoutine = void(__stdcall *)(uint32_t value);
using LampCallback = double(__stdcall *)(ModuleVariable *source);
using ReadoutCallback = double(__stdcall *)(double value);
using MouseAreaHandler = void(__stdcall *)();

// Host services, by the arguments they take.
using ElementService = void(__stdcall *)(ElementHeader *root);
using ElementValueService = void(__stdcall *)(ElementHeader *root, uint32_t value);
using MouseListService = void(__stdcall *)(MouseArea *list, GaugeHeader *header);
using MouseInstallService = void(__stdcall *)(MouseArea *list, GaugeHeader *header,
                                              void *image_plus_4);

// The host's table of service routines; entry n lies at byte offset 4 n. A
// module calls only the entries named here.
struct PanelServices {
    void *never_called[24];                  // entries 0-23
    ElementService query_elements;           // 24: root
    ElementValueService install_elements;    // 25: root, value given to gauge_install
    ElementService initialize_elements;      // 26: root
    ElementService update_elements;          // 27: root
    ElementValueService generate_elements;   // 28: root, value given to gauge_generate
    ElementService draw_elements;            // 29: root
    void *never_called_30;                   // 30
    ElementService kill_elements;            // 31: root
    MouseInstallService install_mouse_areas; // 32: list, header, image address + 4
    MouseListService register_mouse_areas;   // 33: list, header
    MouseListService unregister_mouse_areas; // 34: list, header
};

// One entry of ImportTable: the id of a host table and its address.
struct ImportEntry {
    uint32_t table_id; // [set] 0x0F asks for PanelServices; 0 ends the table
    void *table;       // [host] the table's address, written before any routine runs
};

constexpr uint32_t panel_services_table_id = 0x0F;

// A gauge as the host sees it.
struct GaugeHeader {
    uint32_t version;                   // [set] 610
    const char *name;                   // [set] NUL-terminated gauge name
    ElementHeader **element_list;       // [set] address of element_list_anchor
    LifeCycleRoutine query;             // [set] gauge_query
    LifeCycleValueRoutine install;      // [set] gauge_install
    LifeCycleRoutine initialize;        // [set] gauge_initialize
    LifeCycleRoutine update;            // [set] gauge_update
    LifeCycleValueRoutine generate;     // [set] gauge_generate
    LifeCycleRoutine draw;              // [set] gauge_draw
    LifeCycleRoutine kill;              // [set] gauge_kill
    uint32_t reserved;                  // [zero]
    uint32_t width;                     // [set] default size: the background's width
    uint32_t reserved_tail[10];         // [zero]
};

constexpr uint32_t gauge_header_version = 610;

// The module's entry record, exported as Linkage.
struct Linkage {
    uint32_t module_id;      // [set] 0x13
    ModuleRoutine init;      // [set] module_init
    ModuleRoutine deinit;    // [set] module_deinit
    uint32_t module_flags;   // [set] 0
    uint32_t module_status;  // [set] 0
    uint32_t module_version; // [set] 0
    GaugeHeader *gauges[2];  // [set] the module's one gauge, then null
};

constexpr uint32_t linkage_module_id = 0x13;

struct Point {
    int32_t x;
    int32_t y;
};

struct Extent {
    int32_t width;
    int32_t height;
};

// A run of these ends with one whose key is 0.
struct FailureRecord {
    uint32_t key;    // [set]
    uint32_t action; // [set]
};

enum ElementKind : uint32_t {
    element_static_image = 0,
    element_string = 2,
    element_icon = 4,
};

// The first part of every element record.
struct ElementHeader {
    uint32_t kind;                   // [set] an ElementKind
    int32_t resource_id;             // [set] bitmap resource shown; -1 = none
    Point position;                  // [set] top-left corner in gauge pixels
    Point previous_position;         // [zero]
    Point offset;                    // [zero]
    GaugeHeader *gauge;              // [set] the module's GaugeHeader
    ElementHeader *previous_element; // [zero]
    ElementHeader **children;        // [set] null-terminated array, or null
    FailureRecord *failures;         // [set] the module's failure list, or null
    uint32_t image_flags;            // [set] drawing flags for the host
    uint32_t special_flags;          // [set] further flags for the host
    uint32_t reserved;               // [zero]
};

// A picture with no callback; the root element is one.
struct StaticImageElement {
    ElementHeader header; // [set] kind 0
    void *image;          // [host] the host's image record of the element's bitmap
    uint32_t reserved[4]; // [zero]
};

// A reference to one host variable inside an element.
struct ModuleVariable {
    uint32_t id;                // [set] host variable id; 0 = no variable
    uint8_t host_state[8];      // [zero]
    double value;               // [host] written before the element's callback runs
    uint8_t previous_value[8];  // [zero]
};

// A lamp: one picture, shown while its callback returns index 0.
struct IconElement {
    ElementHeader header;     // [set] kind 4
    ModuleVariable source;    // [set] id; the variable that decides the picture
    LampCallback callback;    // [set] takes &source, returns the picture index
    uint32_t reserved[5];     // [zero]
    uint32_t picture_count;   // [set] 1 in every lamp
    uint32_t reserved_tail[4];// [zero]
};

// A text readout drawn by the host from the text its formatter writes.
struct StringElement {
    ElementHeader header;       // [set] kind 2, resource_id -1
    ModuleVariable sources[3];  // [set] ids; the first names the value shown
    uint32_t reserved[9];       // [zero]
    ReadoutCallback callback;   // [set] the readout's formatter
    char *text;                 // [host] buffer the formatter writes into
    uint32_t reserved_text;     // [zero]
    Extent size;                // [set] the readout's box, its corner at position
    uint32_t reserved_size[2];  // [zero]
    uint32_t fore_colour;       // [set] 0x00BBGGRR of the text
    uint32_t back_colour;       // [set] behind the text
    uint32_t highlight_colour;  // [set] third colour for the host
    uint32_t reserved_colour[7];// [zero]
    char font_name[32];         // [set] face name, NUL-terminated, zero-filled
    uint32_t font_weight;       // [set] 400
    uint32_t font_charset;      // [set] 1
    uint32_t text_flags;        // [set] 0x25: centred on one line
    uint32_t char_count;        // [set] characters the readout shows
    uint32_t reserved_tail[3];  // [zero]
};

enum MouseAreaKind : uint32_t {
    mouse_end_of_list = 0,
    mouse_parent = 1,
    mouse_child = 2,
    mouse_end_of_parent = 3,
};

struct Box {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// One record of a mouse-area list; all fields set at build time.
struct MouseArea {
    uint32_t kind;             // a MouseAreaKind
    Box box;                   // relative to the enclosing parent; the root's to the gauge
    int32_t cursor;            // cursor kind; -1 = none
    uint32_t help_id;          // host help id; 0 = none
    uint32_t mouse_flags;      // host mouse-handling flags
    uint32_t event_id;         // event a click sends; 0 = none
    MouseAreaHandler handler;  // null: no area has code of its own
    uint32_t data;             // 0
};

#pragma pack(pop)

static_assert(sizeof(void *) == 4);
static_assert(offsetof(PanelServices, query_elements) == 4 * 24);
static_assert(offsetof(PanelServices, install_elements) == 4 * 25);
static_assert(offsetof(PanelServices, initialize_elements) == 4 * 26);
static_assert(offsetof(PanelServices, update_elements) == 4 * 27);
static_assert(offsetof(PanelServices, generate_elements) == 4 * 28);
static_assert(offsetof(PanelServices, draw_elements) == 4 * 29);
static_assert(offsetof(PanelServices, kill_elements) == 4 * 31);
static_assert(offsetof(PanelServices, install_mouse_areas) == 4 * 32);
static_assert(offsetof(PanelServices, register_mouse_areas) == 4 * 33);
static_assert(offsetof(PanelServices, unregister_mouse_areas) == 4 * 34);
static_assert(sizeof(PanelServices) == 4 * 35);

static_assert(sizeof(ImportEntry) == 8);
static_assert(offsetof(ImportEntry, table) == 4);

static_assert(sizeof(GaugeHeader) == 88);
static_assert(offsetof(GaugeHeader, name) == 4);
static_assert(offsetof(GaugeHeader, element_list) == 8);
static_assert(offsetof(GaugeHeader, query) == 12);
static_assert(offsetof(GaugeHeader, install) == 16);
static_assert(offsetof(GaugeHeader, initialize) == 20);
static_assert(offsetof(GaugeHeader, update) == 24);
static_assert(offsetof(GaugeHeader, generate) == 28);
static_assert(offsetof(GaugeHeader, draw) == 32);
static_assert(offsetof(GaugeHeader, kill) == 36);
static_assert(offsetof(GaugeHeader, reserved) == 40);
static_assert(offsetof(GaugeHeader, width) == 44);
static_assert(offsetof(GaugeHeader, reserved_tail) == 48);

static_assert(sizeof(Linkage) == 32);
static_assert(offsetof(Linkage, init) == 4);
static_assert(offsetof(Linkage, deinit) == 8);
static_assert(offsetof(Linkage, module_flags) == 12);
static_assert(offsetof(Linkage, module_status) == 16);
static_assert(offsetof(Linkage, module_version) == 20);
static_assert(offsetof(Linkage, gauges) == 24);

static_assert(sizeof(FailureRecord) == 8);
static_assert(offsetof(FailureRecord, action) == 4);

static_assert(sizeof(ElementHeader) == 60);
static_assert(offsetof(ElementHeader, resource_id) == 4);
static_assert(offsetof(ElementHeader, position) == 8);
static_assert(offsetof(ElementHeader, previous_position) == 16);
static_assert(offsetof(ElementHeader, offset) == 24);
static_assert(offsetof(ElementHeader, gauge) == 32);
static_assert(offsetof(ElementHeader, previous_element) == 36);
static_assert(offsetof(ElementHeader, children) == 40);
static_assert(offsetof(ElementHeader, failures) == 44);
static_assert(offsetof(ElementHeader, image_flags) == 48);
static_assert(offsetof(ElementHeader, special_flags) == 52);
static_assert(offsetof(ElementHeader, reserved) == 56);

static_assert(sizeof(StaticImageElement) == 80);
static_assert(offsetof(StaticImageElement, image) == 60);
static_assert(offsetof(StaticImageElement, reserved) == 64);

static_assert(sizeof(ModuleVariable) == 28);
static_assert(offsetof(ModuleVariable, host_state) == 4);
static_assert(offsetof(ModuleVariable, value) == 12);
static_assert(offsetof(ModuleVariable, previous_value) == 20);

static_assert(sizeof(IconElement) == 132);
static_assert(offsetof(IconElement, source) == 60);
static_assert(offsetof(IconElement, source) + offsetof(ModuleVariable, value) == 72);
static_assert(offsetof(IconElement, callback) == 88);
static_assert(offsetof(IconElement, reserved) == 92);
static_assert(offsetof(IconElement, picture_count) == 112);
static_assert(offsetof(IconElement, reserved_tail) == 116);

static_assert(sizeof(StringElement) == 308);
static_assert(offsetof(StringElement, sources) == 60);
static_assert(offsetof(StringElement, reserved) == 144);
static_assert(offsetof(StringElement, callback) == 180);
static_assert(offsetof(StringElement, text) == 184);
static_assert(offsetof(StringElement, reserved_text) == 188);
static_assert(offsetof(StringElement, size) == 192);
static_assert(offsetof(StringElement, reserved_size) == 200);
static_assert(offsetof(StringElement, fore_colour) == 208);
static_assert(offsetof(StringElement, back_colour) == 212);
static_assert(offsetof(StringElement, highlight_colour) == 216);
static_assert(offsetof(StringElement, reserved_colour) == 220);
static_assert(offsetof(StringElement, font_name) == 248);
static_assert(offsetof(StringElement, font_weight) == 280);
static_assert(offsetof(StringElement, font_charset) == 284);
static_assert(offsetof(StringElement, text_flags) == 288);
static_assert(offsetof(StringElement, char_count) == 292);
static_assert(offsetof(StringElement, reserved_tail) == 296);

static_assert(sizeof(MouseArea) == 44);
static_assert(offsetof(MouseArea, box) == 4);
static_assert(offsetof(MouseArea, cursor) == 20);
static_assert(offsetof(MouseArea, help_id) == 24);
static_assert(offsetof(MouseArea, mouse_flags) == 28);
static_assert(offsetof(MouseArea, event_id) == 32);
static_assert(offsetof(MouseArea, handler) == 36);
static_assert(offsetof(MouseArea, data) == 40);
