// What the process holds of the resources Windows limits for it: GDI and
// USER objects, kernel handles and committed private memory. A module shares
// these with its host and every other gauge, so the tool counts them before
// and after the module's frames (module_resources.h).
#pragma once

#include <stdint.h>

namespace gaugebench {

struct ResourceCounts {
    long gdi = 0;           // GDI objects
    long user = 0;          // USER objects (windows, menus, ...)
    long handles = 0;       // kernel handles
    int64_t committed = 0;  // bytes of private memory committed
    int64_t largest_free = 0; // bytes: the largest run of address space neither reserved nor committed
};

ResourceCounts operator-(const ResourceCounts &a, const ResourceCounts &b);
ResourceCounts &operator+=(ResourceCounts &a, const ResourceCounts &b);

// The process's counts now. Where Windows' own counters answer 0 (wine), the
// objects are counted by walking their handle tables: GDI objects in some
// microseconds, the rest in a few milliseconds. Without `all` only the GDI
// objects are counted, the rest left 0.
ResourceCounts count_process_resources(bool all = true);

} // namespace gaugebench
