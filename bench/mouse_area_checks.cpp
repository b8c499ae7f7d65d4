// The mouse-area list: learnt from a dry install, then checked against the
// list's grammar. A list is the root area (a parent), groups and children
// nested inside it with each parent closed by an end-of-parent record, then
// an end-of-list record. A list whose first record ends it holds no areas.
// Every box is checked before the hit test adds it up: no negative size, and
// neither its own sums nor those in gauge pixels may overflow 32 bits.
#include <stdint.h>

#include "gauge_bench.h"

namespace bench {

namespace {

bool fits_32(int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }

std::string sum(const char *a, int64_t x, const char *b, int64_t y) {
    return std::string(a) + " " + std::to_string(x) + " + " + b + " " + std::to_string(y) +
           " overflows a 32-bit integer";
}

bool whole_gauge(const Box &box) { return box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0; }

} // namespace

bool GaugeHost::capture_mouse_areas() {
    void *const table = services_entry_->table;
    void *const image = current_->root->image;
    current_->saw_installed_list = false;
    connect();
    const bool ran = install(0) && kill();
    services_entry_->table = table;
    current_->root->image = image;
    if (!ran)
        return false;
    if (!current_->saw_installed_list)
        return fail("mouse-list-unknown", "GaugeHeader.install made no install_mouse_areas call, so the mouse-area "
                    "list is unknown");
    return check_mouse_areas(current_->installed_list);
}

// A parent's or child's box, and with a parent given, the box in gauge pixels.
bool GaugeHost::check_area_box(size_t index, const Box &box, const Box *parent) {
    const std::string name = "mouse area " + std::to_string(index) + ": ";
    if (box.width < 0)
        return fail("area-size-negative", name + "width " + std::to_string(box.width) + " is negative");
    if (box.height < 0)
        return fail("area-size-negative", name + "height " + std::to_string(box.height) + " is negative");
    if (!fits_32(int64_t{box.x} + box.width))
        return fail("area-overflow", name + sum("x", box.x, "width", box.width));
    if (!fits_32(int64_t{box.y} + box.height))
        return fail("area-overflow", name + sum("y", box.y, "height", box.height));
    if (!parent)
        return true;
    if (!fits_32(int64_t{parent->x} + box.x))
        return fail("area-overflow", name + sum("its parent's x in gauge pixels", parent->x, "its x", box.x));
    if (!fits_32(int64_t{parent->y} + box.y))
        return fail("area-overflow", name + sum("its parent's y in gauge pixels", parent->y, "its y", box.y));
    if (!fits_32(int64_t{parent->x} + box.x + box.width))
        return fail("area-overflow", name + sum("x in gauge pixels", int64_t{parent->x} + box.x, "width", box.width));
    if (!fits_32(int64_t{parent->y} + box.y + box.height))
        return fail("area-overflow", name + sum("y in gauge pixels", int64_t{parent->y} + box.y, "height", box.height));
    return true;
}

bool GaugeHost::check_mouse_areas(MouseArea *list) {
    current_->mouse_areas.clear();
    current_->absolute_boxes.clear();
    if (!contains(list, sizeof *list))
        return fail("pointer-outside-module", "mouse-area list: install_mouse_areas was given a list outside the module");
    std::vector<Box> open; // the parents not yet closed, in gauge pixels
    for (size_t i = 0;; ++i) {
        MouseArea *area = list + i;
        if (!contains(area, sizeof *area))
            return fail("list-unterminated", "mouse-area list: no end-of-list record inside the module");
        const std::string name = "mouse area " + std::to_string(i);
        const std::string kind = "kind " + std::to_string(area->kind);
        if (area->kind > mouse_end_of_parent)
            return fail("mouse-kind-unknown", name + ": " + kind + " is not a mouse-area kind");
        current_->mouse_areas.push_back(area);
        if (area->kind == mouse_end_of_list) {
            current_->absolute_boxes.push_back({});
            if (!open.empty())
                return fail("mouse-list-grammar", name + ": end of list with " + std::to_string(open.size()) +
                            (open.size() == 1 ? " parent" : " parents") + " still open");
            return true;
        }
        if (i == 0 && area->kind != mouse_parent)
            return fail("mouse-list-grammar", name + ": " + kind + ", but a list begins with the root area, a parent");
        if (i > 0 && open.empty())
            return fail("mouse-list-grammar", name + ": " + kind + " after the root area was closed; only the end of "
                        "list may follow");
        if (area->kind == mouse_end_of_parent) {
            current_->absolute_boxes.push_back({});
            open.pop_back();
            continue;
        }
        Box box = area->box;
        if (i == 0 && whole_gauge(box))
            box = {0, 0, current_->size.cx, current_->size.cy};
        else if (!check_area_box(i, box, i == 0 ? nullptr : &open.back()))
            return false;
        else if (i > 0)
            box = {open.back().x + box.x, open.back().y + box.y, box.width, box.height};
        current_->absolute_boxes.push_back(box);
        if (area->kind == mouse_parent)
            open.push_back(box);
    }
}

Box GaugeHost::absolute_box(size_t area) const {
    return area < current_->absolute_boxes.size() ? current_->absolute_boxes[area] : Box{};
}

} // namespace bench
