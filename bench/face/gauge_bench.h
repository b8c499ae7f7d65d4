// The bench: a stand-in for the host simulator's panel system.
//
// It loads any gauge module of this format, checks its records, plays the
// host's part in the life cycle and answers clicks. It knows the record
// formats and nothing of any one panel. Every pointer it takes from the module
// is checked to lie inside the module's image before it is followed; a record
// that breaks the format makes load() fail with an error that names the record.
//
// Module code that load() runs, and nothing more:
//   - the DLL entry function, which the Windows loader calls;
//   - a dry install: the gauge's install routine with 0, then its kill
//     routine. The mouse-area list is not reachable from Linkage: a module
//     names it only when its install routine calls install_mouse_areas. The
//     bench then puts back what it wrote (ImportTable's table, the root's
//     image), so the records are as built when load() returns.
// Linkage.init is not called; module_init() does that when the user asks.
//
// Every call into module code goes through one guarded routine of the
// bench: the DLL entry function as the module loads and as it unloads,
// Linkage.init and .deinit, the seven routines of the gauge header and every
// element's callback. It checks that the address lies in a section the module
// marks as code, runs the code inside an exception frame of the bench's own
// and gives one CallResult, which the host's caller learns (false and error())
// and the call monitor sees (below). An exception is the module's fault only
// when it leaves the call unhandled: a module that raises and handles its own
// exceptions, under frames of its own, is sound.
//
// Service calls reach the host that loaded the module: every entry of the
// bench's tables finds its host by its arguments (the root element, the
// mouse-area list or the gauge header), so modules loaded by different
// GaugeHosts run side by side in one process. An entry that no module may
// call (0-23, 30) stops the routine that called it: the routine is abandoned
// where it stands, its stack and exception chain as they were at the bench's
// call, and the bench's call returns false with error() naming the routine
// and the entry.
//
// Hit rule used by hit_test():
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
#pragma once

#include <windows.h>

#include <stdint.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gauge_frame.h"
#include "rules.h"
#include "text_buffers.h"

namespace bench {

// One element of the tree, as the breadth-first walk numbers it: the root is
// element 0, its children 1 to n, then the children of element 1, those of
// element 2, and so on. A parent's number is always below its children's.
struct TreeElement {
    ElementHeader *header;
    std::optional<size_t> parent; // the parent's number; none for the root
    unsigned depth;               // 0 for the root, 1 for its children, ...
};

// A lamp anywhere in the tree. element is its number in the breadth-first walk.
struct Lamp {
    size_t element;
    IconElement *record;
    uint32_t variable; // the source's host variable id
};

// A readout anywhere in the tree, numbered as a Lamp is.
struct Readout {
    size_t element;
    StringElement *record;
    uint32_t variable; // the first source's host variable id
};

// What a click at one gauge pixel meets; group and area are indices into
// mouse_areas().
struct Hit {
    int group = -1;         // index of the innermost parent area hit; -1 = none
    int area = -1;          // index of the child area hit; -1 = none
    uint32_t event_id = 0;  // that child's event; 0 = none
    uint32_t help_id = 0;   // the innermost hit parent's help id
};

// One call the module made through a host table.
struct ServiceCall {
    int table;         // which of the bench's tables: 0 or 1
    int entry;         // entry number in PanelServices
    int arg_count;     // 0 for an entry a module must never call
    uint32_t args[3];  // the arguments as the module passed them, bit for bit
};

class GaugeHost;

// How a call into module code ended.
enum class CallEnd {
    returned,        // the code ran and returned
    outside_code,    // not called: the address lies outside the module's code
    forbidden_entry, // stopped where it called an entry that no module may call
    faulted,         // an exception left the call unhandled
    broke_convention, // returned, but with the CPU state changed (call_thunk.h)
    left_behind,     // the module's unload found something of it still at work
    not_made,        // not called: the bench cannot call module code (its own failure)
};

// The one result of a call into module code (or of the loader's work on the
// module file, which a damaged file can make fault).
struct CallResult {
    CallEnd end = CallEnd::returned;
    std::string call;        // as the reports name it: "GaugeHeader.draw at 0x10001234",
                             // "element 1 (child 1 of the root): its callback at 0x10001154"
    std::string report;      // the call and what happened to it; empty when it returned
    bool returned() const { return end == CallEnd::returned; }
};

// What a program that embeds the bench does around every call into module
// code, whichever host makes it: the tool times each call and ends the run
// on the first that does not return. None is set unless the program sets one.
class CallMonitor {
public:
    // Just before the code runs.
    virtual void entering(const GaugeHost &host, const std::string &call) = 0;
    // After every call, also one refused before it ran.
    virtual void ended(const GaugeHost &host, const CallResult &result) = 0;

protected:
    ~CallMonitor() = default;
};

// The process's one monitor; null for none.
void monitor_calls(CallMonitor *monitor);

// True once a module stayed loaded after its unload (it pinned itself): its
// last DLL entry call, the one the process's exit makes, has been made under
// the guard as the module unloaded, and the program must end its process
// with TerminateProcess, so that the loader does not call the entry again.
// No other module is checked in such a process.
bool modules_stay_loaded();

// "access violation reading 0x00000000", "illegal instruction", ...: what an
// exception record says, as the reports put it.
std::string exception_text(const EXCEPTION_RECORD &record);

// What a program that embeds the bench may watch, or steer, of a host's work
// with its module: its tests, say. The bench itself keeps nothing of the calls.
class HostWatcher {
public:
    // Every service call that reaches the host, once the host has taken it;
    // the module's routine goes on when this returns.
    virtual void service_called(GaugeHost &host, const ServiceCall &call) = 0;
    // The buffer to hand a readout's formatter; null for the bench's own.
    virtual char *text_buffer_for(const StringElement *readout) = 0;
    // The host let its module go (a new load(), or its end).
    virtual void module_unloaded(GaugeHost &host) = 0;

protected:
    ~HostWatcher() = default;
};

class GaugeHost {
public:
    // How long the module's unload waits for the threads its code started
    // to end before it reports the first that still runs.
    static constexpr DWORD thread_end_wait_ms = 2000;

    // Size of the text buffer the bench gives each readout (text_buffers.h).
    static constexpr size_t text_buffer_size = TextBuffers::size;

    GaugeHost();
    ~GaugeHost();
    GaugeHost(const GaugeHost &) = delete;
    GaugeHost &operator=(const GaugeHost &) = delete;

    // Loads a module by path (UTF-8, loaded through the wide call), walks and checks every record (children of
    // children too), the root's bitmap, then the mouse-area list by a dry
    // install. False on the first fault, with error() saying which record
    // broke the format and how; the module is then unloaded. A module file
    // that another host of this process holds loaded is refused: both would share its
    // records.
    bool load(const char *path);
    // The same from `file`, a copy of the module file at `path`: path() and
    // every error and report name `path`.
    bool load(const char *path, const char *file);
    // Lets the module go, as the end of the host does: its threads, handlers
    // and what it left are judged as at any unload.
    void release() { unload(); }
    // What went wrong in the last load() or module call that returned false,
    // ending with the id of the rule it broke: "... children points outside the module [pointer-outside-module]".
    const std::string &error() const { return error_; }
    // How the last call into module code ended.
    const CallResult &last_call() const { return last_call_; }
    // The path load() was given.
    const std::string &path() const { return path_; }

    HMODULE module() const { return module_; }
    const uint8_t *image_base() const { return image_; }
    size_t image_size() const { return image_size_; }
    // True if the size bytes at p lie inside the module's image.
    bool contains(const void *p, size_t size) const;
    // True if code at p lies in a section the module marks as code.
    bool in_code(const void *p) const;

    struct Linkage *linkage() const { return linkage_; }
    ImportEntry *import_table() const { return import_table_; }

    // The gauges of Linkage.gauges. load() checks every one; the accessors
    // below and the gauge's routines work on the one selected (the first,
    // after a load). Several gauges of one module may be installed at once:
    // each keeps its own tree, areas and image record.
    size_t gauge_count() const { return gauges_.size(); }
    // Selects the gauge at index (from 0); false past the list.
    bool select_gauge(size_t index);
    size_t selected_gauge() const { return selected_; }
    // How reports name the selected gauge in a module of several:
    // "gauge 2 \"Com1\"" (its place from 1 and its name); empty in a module
    // of one gauge, whose reports name none.
    std::string gauge_label() const;

    GaugeHeader *gauge() const { return current_->header; }
    StaticImageElement *root() const { return current_->root; }
    // Every element of the tree, the root first, indexed by its number in the
    // breadth-first walk.
    const std::vector<TreeElement> &elements() const { return current_->elements; }
    // The root's children, in order, without the closing null: elements 1 to n.
    const std::vector<ElementHeader *> &children() const { return current_->children; }
    // The tree's lamps and readouts, children of children too, in the order
    // of the walk.
    const std::vector<Lamp> &lamps() const { return current_->lamps; }
    const std::vector<Readout> &readouts() const { return current_->readouts; }
    // The name every report uses for an element of the walk: "element 0 (the
    // root)", "element 3 (child 3 of the root)", "element 7 (child 1 of
    // element 2)".
    std::string element_name(size_t element) const;
    // The mouse-area list, up to and including its end-of-list record.
    const std::vector<MouseArea *> &mouse_areas() const { return current_->mouse_areas; }
    // An area's box in gauge pixels, as the hit rule reads it (a root area
    // of all zero is the whole gauge); all zero for an end record or an index
    // past the list.
    Box absolute_box(size_t area) const;
    // Size of the root element's bitmap: the whole gauge.
    SIZE gauge_size() const { return current_->size; }

    // Writes the address of the bench's table into ImportTable, as a host does
    // before it calls any routine. Each call below does it first when
    // ImportTable holds no table.
    void connect();
    // Writes this table's address into ImportTable instead.
    void connect(PanelServices *table);
    // The image record that install_elements writes into the root's image.
    void *image_record() { return current_->image_record; }

    // One watcher at a time, kept across loads; null for none.
    void watch(HostWatcher *watcher) { watcher_ = watcher; }

    // The module's routines, called through its own records. False, with
    // error() saying why, if the routine did not return: it called an entry
    // that no module may call (see above), faulted, lies outside the
    // module's code or broke a calling convention (call_thunk.h). A program
    // whose monitor ends the run at such a call (the tool's) never sees
    // false from one that reached module code; it sees false only for a
    // call refused before any ran ("no module is loaded").
    [[nodiscard]] bool module_init();
    [[nodiscard]] bool module_deinit();
    [[nodiscard]] bool query();
    [[nodiscard]] bool install(uint32_t value);
    [[nodiscard]] bool initialize();
    [[nodiscard]] bool update();
    [[nodiscard]] bool generate(uint32_t value);
    [[nodiscard]] bool draw();
    [[nodiscard]] bool kill();

    // Writes value into the lamp's source and calls its callback; not-a-number
    // if the callback did not return (error() says why).
    double lamp_index(IconElement *lamp, double value);
    // Gives the readout its text buffer and calls its formatter with value;
    // not-a-number if it did not return.
    double format(StringElement *readout, double value);
    // The bench's text buffer of a readout; zero-filled until written.
    char *text_buffer(const StringElement *readout);
    // While a lamp's callback or a formatter runs, the value it was given as
    // every report of the call ends with it: ", given 12.5"; else empty.
    std::string callback_given() const;

    // What a click at (x, y) would meet, by the hit rule above; calls no
    // module code and sends nothing.
    Hit hit_test(int x, int y) const;

    // The record rules' findings (rules.h), judged once the module loaded.
    const std::vector<Finding> &record_findings() const { return current_->record_findings; }
    // With on, every call into module code that the bench makes from here
    // is judged by the call rules (rules.h): its time, what a callback
    // returned or wrote, and the records compared field by field before and
    // after it. Off by default: it costs a copy of the records each call.
    void watch_calls(bool on) { watch_calls_ = on; }
    // The call rules' findings since they were last taken, each once.
    std::vector<Finding> take_call_findings();

private:
    friend void serve(const ServiceCall &call);

    // Notes the error of the rule broken; always false.
    bool fail(const char *rule, const std::string &what);
    bool map_image(const char *path, const char *file);
    bool check_exports();
    bool check_gauge();
    bool check_elements();
    bool check_element(ElementHeader *element, const std::string &name);
    bool check_failures(const ElementHeader *element, const std::string &name);
    bool check_children(ElementHeader *element, const std::string &name,
                        std::vector<ElementHeader *> &found, const std::vector<TreeElement> &tree);
    void collect_views();
    bool capture_mouse_areas();
    bool check_mouse_areas(MouseArea *list);
    bool check_area_box(size_t index, const Box &box, const Box *parent);
    bool read_gauge_size();
    bool terminated_text(const char *text) const;
    void unload();
    void left_behind(const std::string &report);
    bool start_and_end_host_thread(const std::string &entry_call);
    void find_handlers_left(uintptr_t base, size_t size);
    void exit_with_module(HMODULE module, const void *entry, const std::string &entry_name);

    // The one way into module code: refused unless `code` lies in the
    // module's code (null: the loader's own work, nothing to check), else run
    // under the guard. The report goes into error() when the code did not
    // return, the result to the monitor.
    CallResult call(const std::string &name, const void *code, void (*body)(void *),
                    void *context);
    template <typename Body> CallResult call(const std::string &name, const void *code, Body &body) {
        return call(name, code, [](void *b) { (*static_cast<Body *>(b))(); }, &body);
    }
    // Runs body inside the bench's exception frame with the stop of a
    // forbidden entry armed; `called` names it in the report.
    CallResult run(const std::string &called, void (*body)(void *), void *context);
    // A call refused before it ran, as it is reported.
    CallResult refuse(const std::string &called);
    CallResult finish(CallResult result);
    bool run_gauge(const char *field, const void *code, bool takes_value, uint32_t value);
    // A callback's name in the reports, with the call's number after the first.
    std::string callback_name(const ElementHeader *element);
    // call() judged by the call rules when they are watched.
    CallResult watched_call(const std::string &name, const void *code, void (*body)(void *),
                            void *context);
    template <typename Body>
    CallResult watched_call(const std::string &name, const void *code, Body &body) {
        return watched_call(name, code, [](void *b) { (*static_cast<Body *>(b))(); }, &body);
    }
    // Notes a call rule's finding, once for each key.
    void note(const char *rule, const std::string &key, const std::string &what);
    void snapshot_records();
    void compare_records(const std::string &call);
    void take(const ServiceCall &call);
    void abandon(const ServiceCall &call);
    void connect_if_empty();
    bool owns(const ServiceCall &call) const;

    HMODULE module_ = nullptr;
    const uint8_t *image_ = nullptr;
    size_t image_size_ = 0;
    std::string path_;
    std::string error_;
    CallResult last_call_;
    // The value a callback is called with while it runs, which its report
    // names; for no other call.
    bool in_callback_ = false;
    double callback_given_ = 0;

    struct Linkage *linkage_ = nullptr;
    ImportEntry *import_table_ = nullptr;
    ImportEntry *services_entry_ = nullptr;  // the 0x0F entry of ImportTable

    // What the host knows of one gauge of the module: its header, its element
    // tree as walked, its mouse-area list as its install named it.
    struct GaugeState {
        GaugeHeader *header = nullptr;
        StaticImageElement *root = nullptr;
        std::vector<TreeElement> elements;       // breadth first, root first
        std::vector<std::string> names;          // of elements, as the errors say them
        std::vector<ElementHeader *> children;
        std::vector<Lamp> lamps;
        std::vector<Readout> readouts;
        std::vector<MouseArea *> mouse_areas;
        std::vector<Box> absolute_boxes;         // of mouse_areas, in gauge pixels
        SIZE size = {0, 0};
        MouseArea *installed_list = nullptr;     // from the last install_mouse_areas call
        bool saw_installed_list = false;
        uint8_t image_record[64] = {};           // written into the root's image at install
        std::vector<Finding> record_findings;
        std::string label;                       // gauge_label() while it is selected
    };
    // Every gauge of Linkage.gauges, in order; each keeps its place in memory.
    std::vector<std::unique_ptr<GaugeState>> gauges_;
    GaugeState no_gauge_;                        // current_ while no gauge is known
    GaugeState *current_ = &no_gauge_;           // the gauge selected
    size_t selected_ = 0;
    // The gauge that owns a service call's root, header or list; null if none.
    GaugeState *gauge_of(const ServiceCall &call) const;
    bool check_one_gauge();
    // `what` behind the selected gauge's label, where the module has several.
    std::string gauge_named(const std::string &what) const;

    // The routine now running and where to resume if it must be abandoned.
    struct Stop;
    Stop *stop_ = nullptr;

    HostWatcher *watcher_ = nullptr;

    TextBuffers text_buffers_;
    std::map<const ElementHeader *, unsigned> calls_made_;  // of each callback, since the load
    std::map<const void *, unsigned> slow_calls_;           // calls longer than a frame, by their code
    static constexpr double slow_once_ms = 1000.0;          // one call this long is slow at once
    bool watch_calls_ = false;
    std::vector<Finding> call_findings_;
    std::set<std::string> noted_;                          // the keys of the call findings
    std::vector<std::pair<const uint8_t *, size_t>> watched_spans_;  // each record's place and size
    std::vector<uint8_t> snapshot_;                         // their bytes before the call
};

} // namespace bench
