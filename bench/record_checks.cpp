// The records reachable from Linkage, checked before they are followed: every
// pointer must lead into the module's image, every record must fit in it, and
// every list must end inside it. The element tree is walked breadth first, so
// the root is element 0 and its children are elements 1 to n; children of
// children, which the format allows, are walked too and numbered after them.
// An element of a kind the bench does not read is checked as far as its
// header goes (the header inside the module and writable, its failure list
// and children list ended) and its children are walked as any others.
#include <string.h>

#include <algorithm>

#include "element_records.h"
#include "gauge_bench.h"
#include "module_headers.h"

namespace bench {

namespace {

// Copies the bytes out instead of dereferencing a cast pointer, so p need not be aligned for T. It
// checks nothing itself: p must already have passed contains for sizeof(T) bytes.
template <typename T> T read(const void *p) {
    T value;
    memcpy(&value, p, sizeof value);
    return value;
}

// The host writes into ImportTable and into elements, so they must not be read-only.
bool writable(const void *p, size_t size) {
    // VirtualQuery describes only the run of like pages around one address, so the range is walked
    // region by region. A 0x20-byte record at 0x10002FF0 ends at 0x10003010: if the first region
    // stops at 0x10003000, a second query must find the next one writable too. A size of 0 gives
    // true.
    const uint8_t *at = static_cast<const uint8_t *>(p);
    const uint8_t *end = at + size;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info;
        if (!VirtualQuery(at, &info, sizeof info))
            return false;
        // Copy-on-write counts as writable, because a write then goes to a private copy of the
        // page.
        const DWORD rw = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                         PAGE_EXECUTE_WRITECOPY;
        if (info.State != MEM_COMMIT || !(info.Protect & rw))
            return false;
        at = static_cast<const uint8_t *>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

// The kinds whose whole record the bench reads, in the order of their numbers.
constexpr struct {
    uint32_t kind;
    size_t size;
} kinds_read[] = {
    {element_static_image, sizeof(StaticImageElement)},
    {element_string, sizeof(StringElement)},
    {element_icon, sizeof(IconElement)},
};

} // namespace

bool element_kind_read(uint32_t kind) {
    for (const auto &read : kinds_read)
        if (read.kind == kind)
            return true;
    return false;
}

// An unknown kind gets the header's size rather than 0, so check_element can run the same
// inside-the-module and writable tests on it.
size_t element_record_size(uint32_t kind) {
    for (const auto &read : kinds_read)
        if (read.kind == kind)
            return read.size;
    return sizeof(ElementHeader);
}

std::string element_kinds_read_words() {
    std::string words;
    const size_t count = sizeof kinds_read / sizeof kinds_read[0];
    for (size_t i = 0; i < count; ++i)
        words += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + std::to_string(kinds_read[i].kind);
    return words;
}

// contains is asked before each byte is read, so text that runs to the image's end without a NUL
// gives false instead of a read past it.
bool GaugeHost::terminated_text(const char *text) const {
    for (const char *c = text; contains(c, 1); ++c)
        if (*c == 0)
            return true;
    return false;
}

// Appends to gauges_ and keeps the first services_entry_ it meets, so both must be empty when it
// starts. The gauges' header pointers are stored without being followed; check_gauge tests the
// current gauge's before it reads through it.
bool GaugeHost::check_exports() {
    // The loader's lookup reads the file's export directory as it stands.
    auto look_up = [this] {
        linkage_ = reinterpret_cast<struct Linkage *>(GetProcAddress(module_, "Linkage"));
        import_table_ = reinterpret_cast<ImportEntry *>(GetProcAddress(module_, "ImportTable"));
    };
    if (!call("looking up the module's exports", nullptr, look_up).returned())
        return false;
    if (!linkage_)
        return fail("export-missing", "the module exports no Linkage");
    if (!import_table_)
        return fail("export-missing", "the module exports no ImportTable");
    // Only the fields before gauges are tested here, because the list has no fixed length; the
    // loop below tests its entries one at a time.
    if (!contains(linkage_, offsetof(struct Linkage, gauges)))
        return fail("pointer-outside-module", "Linkage lies outside the module");
    if (!contains(reinterpret_cast<const void *>(linkage_->init), 1))
        return fail("pointer-outside-module", "Linkage.init points outside the module");
    if (!contains(reinterpret_cast<const void *>(linkage_->deinit), 1))
        return fail("pointer-outside-module", "Linkage.deinit points outside the module");
    for (GaugeHeader **entry = linkage_->gauges;; ++entry) {
        if (!contains(entry, sizeof *entry))
            return fail("list-unterminated", "Linkage.gauges has no null terminator inside the module");
        if (!*entry)
            break;
        gauges_.push_back(std::make_unique<GaugeState>());
        gauges_.back()->header = *entry;
    }
    if (gauges_.empty())
        return fail("no-gauge", "Linkage.gauges lists no gauge");
    // Until its name is read, a gauge of several is named by its place.
    for (size_t i = 0; gauges_.size() > 1 && i < gauges_.size(); ++i)
        gauges_[i]->label = "gauge " + std::to_string(i + 1);

    // The walk goes on after the PanelServices entry is found, so a table without an end entry
    // fails even then. If the id occurs twice, the first entry is kept.
    for (ImportEntry *entry = import_table_;; ++entry) {
        if (!contains(entry, sizeof *entry))
            return fail("list-unterminated", "ImportTable has no end entry inside the module");
        if (entry->table_id == 0)
            break;
        if (entry->table_id == panel_services_table_id && !services_entry_)
            services_entry_ = entry;
    }
    if (!services_entry_)
        return fail("no-services-entry", "ImportTable has no entry for the PanelServices table (id 0x0F)");
    if (!writable(services_entry_, sizeof *services_entry_))
        return fail("record-read-only", "ImportTable lies in read-only memory; the host writes its table address there");
    return true;
}

// The header is tested first because every later test reads its fields. With several gauges each
// call adds the name to the label, turning "gauge 2" into gauge 2 "Fuel", so a gauge is to be
// checked once.
bool GaugeHost::check_gauge() {
    if (!contains(current_->header, sizeof *current_->header))
        return fail("pointer-outside-module", "GaugeHeader at " + address_text(current_->header) +
                    " (Linkage.gauges[" + std::to_string(selected_) + "]) lies outside the module");
    if (!contains(current_->header->name, 1))
        return fail("pointer-outside-module", "GaugeHeader.name points outside the module");
    // The name is copied as a C string below, so its NUL must be found first.
    if (!terminated_text(current_->header->name))
        return fail("list-unterminated", "GaugeHeader.name has no NUL inside the module");
    if (gauges_.size() > 1)
        current_->label += " \"" + std::string(current_->header->name) + "\"";
    const std::pair<const char *, const void *> routines[] = {
        {"query", reinterpret_cast<const void *>(current_->header->query)},
        {"install", reinterpret_cast<const void *>(current_->header->install)},
        {"initialize", reinterpret_cast<const void *>(current_->header->initialize)},
        {"update", reinterpret_cast<const void *>(current_->header->update)},
        {"generate", reinterpret_cast<const void *>(current_->header->generate)},
        {"draw", reinterpret_cast<const void *>(current_->header->draw)},
        {"kill", reinterpret_cast<const void *>(current_->header->kill)},
    };
    for (const auto &[field, routine] : routines)
        if (!contains(routine, 1))
            return fail("pointer-outside-module", std::string("GaugeHeader.") + field + " points outside the module");
    return true;
}

// The tree vector is both the result and the queue of the walk: children are appended while n
// advances, which gives the breadth-first numbering. If the root has two children, they are
// elements 1 and 2, and the first child of element 1 is named "element 3 (child 1 of element 1)".
bool GaugeHost::check_elements() {
    if (!contains(current_->header->element_list, sizeof *current_->header->element_list))
        return fail("pointer-outside-module", "GaugeHeader.element_list points outside the module");
    ElementHeader *root = read<ElementHeader *>(current_->header->element_list);
    std::vector<TreeElement> tree = {{root, std::nullopt, 0}};
    std::vector<std::string> names = {"element 0 (the root)"};
    if (!contains(root, sizeof *root))
        return fail("pointer-outside-module", names[0] + " at " + address_text(root) + " lies outside the module");
    // root is stored as a StaticImageElement at the end, so its kind is settled here and
    // check_element then makes sure that the whole of that record is inside.
    if (root->kind != element_static_image)
        return fail("root-not-image", names[0] + ": kind " + std::to_string(root->kind) +
                    ", but the root must be a static image (kind 0)");
    if (!check_element(root, names[0]))
        return false;

    for (size_t n = 0; n < tree.size(); ++n) {
        std::vector<ElementHeader *> children;
        if (!check_children(tree[n].header, names[n], children, tree))
            return false;
        const std::string parent = n == 0 ? "the root" : "element " + std::to_string(n);
        for (size_t i = 0; i < children.size(); ++i) {
            const std::string name = "element " + std::to_string(tree.size()) + " (child " +
                                     std::to_string(i + 1) + " of " + parent + ")";
            // Besides giving each record one number, this test is what ends the walk: a child that
            // points back to an ancestor would otherwise be queued again without end.
            auto again = std::find_if(tree.begin(), tree.end(), [&](const TreeElement &e) {
                return e.header == children[i];
            });
            if (again != tree.end())
                return fail("element-repeated", name + " is " + names[again - tree.begin()] +
                            " again; an element appears in the tree only once");
            if (!check_element(children[i], name))
                return false;
            tree.push_back({children[i], n, tree[n].depth + 1});
            names.push_back(name);
        }
        if (n == 0)
            current_->children = children;
    }
    // root, elements and names are set only when the whole tree has passed, so a failed walk
    // leaves them as they were.
    current_->root = reinterpret_cast<StaticImageElement *>(root);
    current_->elements = tree;
    current_->names = names;
    collect_views();
    return true;
}

// The lamps and readouts of the whole tree, in the order of the walk.
void GaugeHost::collect_views() {
    // Relies on check_element having found the full records inside the module, as it reads fields
    // past the header. Entries are appended, so a second run on the same gauge would list its
    // views twice. A readout is listed with the id of its first source only.
    for (size_t n = 0; n < current_->elements.size(); ++n) {
        ElementHeader *element = current_->elements[n].header;
        if (element->kind == element_icon) {
            auto *lamp = reinterpret_cast<IconElement *>(element);
            current_->lamps.push_back({n, lamp, lamp->source.id});
        } else if (element->kind == element_string) {
            auto *readout = reinterpret_cast<StringElement *>(element);
            current_->readouts.push_back({n, readout, readout->sources[0].id});
        }
    }
}

// The tests run in the order in which they depend on each other: the header must be inside before
// kind is read, kind gives the record's size, and the full size must be inside before callback is
// read.
bool GaugeHost::check_element(ElementHeader *element, const std::string &name) {
    if (!contains(element, sizeof *element))
        return fail("pointer-outside-module", name + " at " + address_text(element) + " lies outside the module");
    // An element of a kind the bench does not read is its header alone here.
    const size_t size = element_record_size(element->kind);
    if (!contains(element, size))
        return fail("pointer-outside-module", name + ": its " + std::to_string(size) +
                    "-byte record runs past the end of the module");
    if (!writable(element, size))
        return fail("record-read-only", name + " lies in read-only memory; the host writes into it");
    const bool has_callback = element->kind == element_icon || element->kind == element_string;
    const void *callback = nullptr;
    if (element->kind == element_icon)
        callback = reinterpret_cast<const void *>(reinterpret_cast<IconElement *>(element)->callback);
    else if (element->kind == element_string)
        callback = reinterpret_cast<const void *>(reinterpret_cast<StringElement *>(element)->callback);
    if (has_callback && !contains(callback, 1))
        return fail("pointer-outside-module", name + ": callback points outside the module");
    return check_failures(element, name);
}

// A null list is allowed and means no failures. The end record, with key 0, must lie whole in the
// module like any other. An outside address at the first record means a bad pointer, at a later
// one a list that ran off the image.
bool GaugeHost::check_failures(const ElementHeader *element, const std::string &name) {
    const FailureRecord *first = element->failures;
    if (!first)
        return true;
    for (const FailureRecord *record = first;; ++record) {
        if (!contains(record, sizeof *record))
            return record == first
                       ? fail("pointer-outside-module", name + ": failures points outside the module")
                       : fail("list-unterminated", name + ": failure list has no end record inside the module");
        if (record->key == 0)
            return true;
    }
}

// Gathers the children in array order without testing where they point; check_elements does that
// afterwards, one by one. A null array means no children.
bool GaugeHost::check_children(ElementHeader *element, const std::string &name,
                               std::vector<ElementHeader *> &found,
                               const std::vector<TreeElement> &tree) {
    ElementHeader **array = element->children;
    if (!array)
        return true;
    if (!contains(array, 1))
        return fail("pointer-outside-module", name + ": children points outside the module");
    // A record that the walk has checked, or one of this list's entries so
    // far that lies whole in the module, holding the entry at p.
    auto record_holding = [&](const void *p) -> const ElementHeader * {
        // An entry of found may still point outside the module, so its header is tested before
        // kind is read; size 0 then means that it holds nothing.
        auto holds = [&](const ElementHeader *e) {
            const size_t size = contains(e, sizeof *e) ? element_record_size(e->kind) : 0;
            return size && contains(e, size) && p >= static_cast<const void *>(e) &&
                   static_cast<const uint8_t *>(p) < reinterpret_cast<const uint8_t *>(e) + size;
        };
        for (const TreeElement &t : tree)
            if (holds(t.header))
                return t.header;
        for (const ElementHeader *e : found)
            if (holds(e))
                return e;
        return nullptr;
    };
    for (ElementHeader **entry = array;; ++entry) {
        if (!contains(entry, sizeof *entry))
            return fail("list-unterminated", name + ": children array has no null terminator inside the "
                        "module: its terminating null may be missing");
        // Without this, a list that lacks its null would take the fields of the next record for
        // more children. With 4-byte pointers, an array of two at 0x10003000 and the first child's
        // record right behind it, the third entry would lie at 0x10003008, the start of that
        // record, and the list fails there.
        if (const ElementHeader *into = record_holding(entry))
            return fail("list-unterminated", name + ": its children list runs into the element record at " +
                                                 address_text(into) + ": its terminating null may be missing");
        ElementHeader *child = read<ElementHeader *>(entry);
        if (!child)
            return true;
        found.push_back(child);
    }
}

} // namespace bench
