// The mouse-area list: learnt from a dry install, then checked against the
// list's grammar. A list is the root area (a parent), groups and children
// nested inside it with each parent closed by an end-of-parent record, then
// an end-of-list record. A list whose first record ends it holds no areas.
#include <algorithm>

#include "gauge_bench.h"

namespace bench {

bool GaugeHost::capture_mouse_areas() {
    void *table = services_entry_->table;
    void *image = root_->image;
    calls_.clear();
    connect(0);
    gauge_->install(0);
    auto installed = std::find_if(calls_.begin(), calls_.end(),
                                  [](const ServiceCall &call) { return call.entry == 32; });
    const bool found = installed != calls_.end();
    MouseArea *list = found ? reinterpret_cast<MouseArea *>(installed->args[0]) : nullptr;
    gauge_->kill();
    calls_.clear();
    services_entry_->table = table;
    root_->image = image;
    if (!found)
        return fail("GaugeHeader.install made no install_mouse_areas call, so the mouse-area "
                    "list is unknown");
    return check_mouse_areas(list);
}

bool GaugeHost::check_mouse_areas(MouseArea *list) {
    mouse_areas_.clear();
    if (!contains(list, sizeof *list))
        return fail("mouse-area list: install_mouse_areas was given a list outside the module");
    int open = 0; // parents not yet closed
    for (size_t i = 0;; ++i) {
        MouseArea *area = list + i;
        if (!contains(area, sizeof *area))
            return fail("mouse-area list: no end-of-list record inside the module");
        const std::string name = "mouse area " + std::to_string(i);
        const std::string kind = "kind " + std::to_string(area->kind);
        if (area->kind > mouse_end_of_parent)
            return fail(name + ": " + kind + " is not a mouse-area kind");
        mouse_areas_.push_back(area);
        if (area->kind == mouse_end_of_list) {
            if (open > 0)
                return fail(name + ": end of list with " + std::to_string(open) +
                            (open == 1 ? " parent" : " parents") + " still open");
            return true;
        }
        if (i == 0 && area->kind != mouse_parent)
            return fail(name + ": " + kind + ", but a list begins with the root area, a parent");
        if (i > 0 && open == 0)
            return fail(name + ": " + kind + " after the root area was closed; only the end of "
                        "list may follow");
        open += area->kind == mouse_parent ? 1 : area->kind == mouse_end_of_parent ? -1 : 0;
    }
}

} // namespace bench
