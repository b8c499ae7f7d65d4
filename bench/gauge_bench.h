// The bench: a stand-in for the host simulator's panel system.
//
// It loads any gauge module of this format, checks its records, plays the
// host's part in the life cycle and answers clicks. It knows the record
// formats and nothing of any one panel. Every pointer it takes from the module
// is checked to lie inside the module's image before it is followed; a record
// that breaks the format makes load() fail with an error that names the record.
//
// Hit rule used by click():
//   - A mouse-area box is x, y, width, height; it holds the pixels x to
//     x + width - 1 and y to y + height - 1. A child's box is relative to the
//     top-left corner of its enclosing parent, the root area's to the gauge.
//   - A root area whose box is all zero stands for the whole gauge: the width
//     and height of the root element's bitmap.
//   - An area is hit only where it and every parent enclosing it hold the
//     point: a child is clipped to its group, and a group to the root area.
//   - The first child (in list order) that is hit sends its event; the help id
//     is that of the innermost parent hit. With a child hit, that parent is the
//     child's own; with none, it is the deepest parent that holds the point
//     (the first in list order among equals).
//
// The mouse-area list is not reachable from Linkage: a module names it only
// when its install routine calls install_mouse_areas. So load() finishes with
// a dry install: it connects table 0, calls the gauge's install with 0, takes
// the list from that call, calls kill, and then puts back what it changed
// (ImportTable's table and the root's image) and forgets the calls.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "gauge_frame.h"

namespace bench {

// One call the module made through a host table.
struct ServiceCall {
    int table;         // which of the bench's tables: 0 or 1
    int entry;         // entry number in PanelServices
    int arg_count;     // 0 for an entry a module must never call
    uint32_t args[3];  // the arguments as the module passed them, bit for bit
};

// What a click at one gauge pixel meets.
struct Hit {
    int group = -1;         // index of the innermost parent area hit; -1 = none
    int area = -1;          // index of the child area hit; -1 = none
    uint32_t event_id = 0;  // that child's event; 0 = none
    uint32_t help_id = 0;   // the innermost hit parent's help id
};

class GaugeHost {
public:
    // Size of the text buffer the bench gives each readout.
    static constexpr size_t text_buffer_size = 64;
    // The bench has two service tables, so a test can move the module to another.
    static constexpr int table_count = 2;

    GaugeHost();
    ~GaugeHost();
    GaugeHost(const GaugeHost &) = delete;
    GaugeHost &operator=(const GaugeHost &) = delete;

    // Loads a module by path, walks and checks every record (children of
    // children too), then the mouse-area list by a dry install, then the root's
    // bitmap. False on the first fault, with error() saying which record broke
    // the format and how; the module is then unloaded.
    bool load(const char *path);
    const std::string &error() const { return error_; }

    HMODULE module() const { return module_; }
    const uint8_t *image_base() const { return image_; }
    size_t image_size() const { return image_size_; }
    // True if the size bytes at p lie inside the module's image.
    bool contains(const void *p, size_t size) const;

    struct Linkage *linkage() const { return linkage_; }
    ImportEntry *import_table() const { return import_table_; }
    GaugeHeader *gauge() const { return gauge_; }
    StaticImageElement *root() const { return root_; }
    // The root's children, in order, without the closing null.
    const std::vector<ElementHeader *> &children() const { return children_; }
    // The mouse-area list, up to and including its end-of-list record.
    const std::vector<MouseArea *> &mouse_areas() const { return mouse_areas_; }
    // Size of the root element's bitmap: the whole gauge.
    SIZE gauge_size() const { return gauge_size_; }

    // Writes the address of one of the bench's tables into ImportTable's 0x0F entry.
    void connect(int table = 0);
    // Table 0 or 1, shared by every GaugeHost; its entries record into the
    // host that drove the module last. Null for any other number.
    PanelServices *services(int table = 0);

    // The address install_elements writes into the root's image. Each
    // GaugeHost has two image records of its own, 0 (used unless a test picks
    // another) and 1.
    void *image_record(int which = 0);
    void use_image_record(int which);
    // Makes install_elements connect this table before it returns, as a host
    // that moves its table in the middle of an install; -1 = stay.
    void switch_table_during_install(int table) { switch_table_ = table; }

    // The life cycle, called through the module's own record pointers.
    void module_init();
    void module_deinit();
    void query();
    void install(uint32_t value);
    void initialize();
    void update();
    void generate(uint32_t value);
    void draw();
    void kill();

    const std::vector<ServiceCall> &calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }

    // Writes value into the lamp's source and calls its callback.
    double lamp_index(IconElement *lamp, double value);
    // Gives the readout its text buffer (the bench's own unless one was set
    // with use_text_buffer) and calls its formatter with value.
    double format(StringElement *readout, double value);
    // The bench's text buffer of a readout; zero-filled until written.
    char *text_buffer(const StringElement *readout);
    // Makes format() of this readout hand the formatter this buffer from now
    // on; null goes back to the bench's own.
    void use_text_buffer(const StringElement *readout, char *buffer);

    Hit click(int x, int y) const;

    // Called by the table entries for every call a module makes. A call of
    // install_elements with the module's root writes the image record in use
    // into the root's image.
    void record(const ServiceCall &call);

private:
    bool fail(const std::string &what);
    bool map_image(const char *path);
    bool check_exports();
    bool check_gauge();
    bool check_elements();
    bool check_element(ElementHeader *element, const std::string &name);
    bool check_failures(const ElementHeader *element, const std::string &name);
    bool check_children(ElementHeader *element, const std::string &name,
                        std::vector<ElementHeader *> &found);
    bool capture_mouse_areas();
    bool check_mouse_areas(MouseArea *list);
    bool read_gauge_size();
    bool terminated_text(const char *text) const;
    void drive();
    void unload();

    HMODULE module_ = nullptr;
    const uint8_t *image_ = nullptr;
    size_t image_size_ = 0;
    std::string error_;

    struct Linkage *linkage_ = nullptr;
    ImportEntry *import_table_ = nullptr;
    ImportEntry *services_entry_ = nullptr;  // the 0x0F entry of ImportTable
    GaugeHeader *gauge_ = nullptr;
    StaticImageElement *root_ = nullptr;
    std::vector<ElementHeader *> children_;
    std::vector<MouseArea *> mouse_areas_;
    SIZE gauge_size_ = {0, 0};

    std::vector<ServiceCall> calls_;
    uint8_t image_records_[2][64] = {};
    int image_in_use_ = 0;
    int switch_table_ = -1;
    std::map<const StringElement *, std::array<char, text_buffer_size>> text_buffers_;
    std::map<const StringElement *, char *> chosen_buffers_;
};

} // namespace bench
