// Counting the process's GDI and USER objects, handles and committed memory.
#include "process_resources.h"

#include <windows.h>

#include <winternl.h>

#include <vector>

namespace gaugebench {

namespace {

// Wine answers GetGuiResources with 0. A GDI handle with zero high bits
// names table entry n whatever its generation, and GetObjectType is 0 for a
// free entry. Wine gives a new object a freed entry or the next one never
// used, so the walk ends 4096 entries past the last live one.
long gdi_objects() {
    // Once the walk found objects where the counter said none, the counter
    // is wine's, and asking it again costs more than the walk.
    static bool counter_silent = false;
    if (!counter_silent)
        if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
            return long(counted);
    constexpr uintptr_t past_last = 4096, entries = 0x10000;
    long live = 0;
    for (uintptr_t entry = 1, end = past_last; entry < end && entry < entries; ++entry)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(entry)) != 0) {
            ++live;
            end = entry + past_last;
        }
    counter_silent = live != 0;
    return live;
}

// The windows of this process under `parent`, children of children too.
BOOL CALLBACK count_own_window(HWND window, LPARAM count) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId()) {
        ++*reinterpret_cast<long *>(count);
        EnumChildWindows(window, count_own_window, count);
    }
    return TRUE;
}

// Wine answers GetGuiResources with 0. Its menus are USER handles, the even
// numbers from 0x20 on, one table for the session, that IsMenu knows only
// in the process that made them; its windows are counted by walking the desktop's and the
// message-only windows.
long user_objects() {
    static bool counter_silent = false;
    if (!counter_silent)
        if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
            return long(counted);
    // Handles are given out as GDI handles are: the walk ends 4096 handles
    // past the last menu.
    constexpr uintptr_t past_last = 2 * 4096, values = 0x10000;
    long live = 0;
    for (uintptr_t value = 0x20, end = value + past_last; value < end && value < values; value += 2)
        if (IsMenu(reinterpret_cast<HMENU>(value))) {
            ++live;
            end = value + past_last;
        }
    EnumWindows(count_own_window, reinterpret_cast<LPARAM>(&live));
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        count_own_window(window, reinterpret_cast<LPARAM>(&live));
    counter_silent = live != 0;
    return live;
}

// Wine answers GetProcessHandleCount with 0. Its handle table gives a new
// handle the lowest free entry, so the value of a handle made now tells how
// far the table is filled: each handle kept moves it on by one.
long kernel_handles() {
    DWORD counted = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &counted) && counted != 0)
        return long(counted);
    HANDLE probe = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &probe, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return 0;
    CloseHandle(probe);
    return long(reinterpret_cast<uintptr_t>(probe) / 4);
}

// Private memory committed, and the largest run of address space still
// free, region by region.
void walk_memory(ResourceCounts &counts) {
    MEMORY_BASIC_INFORMATION region;
    const char *at = nullptr;
    while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            counts.committed += int64_t(region.RegionSize);
        else if (region.State == MEM_FREE && int64_t(region.RegionSize) > counts.largest_free)
            counts.largest_free = int64_t(region.RegionSize);
        const char *next = static_cast<const char *>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
}

} // namespace

ResourceCounts operator-(const ResourceCounts &a, const ResourceCounts &b) {
    return {a.gdi - b.gdi, a.user - b.user, a.handles - b.handles, a.committed - b.committed, 0};
}

ResourceCounts &operator+=(ResourceCounts &a, const ResourceCounts &b) {
    a.gdi += b.gdi;
    a.user += b.user;
    a.handles += b.handles;
    a.committed += b.committed;
    return a;
}

ResourceCounts count_process_resources(bool all) {
    ResourceCounts counts;
    counts.gdi = gdi_objects();
    if (all) {
        counts.user = user_objects();
        counts.handles = kernel_handles();
        walk_memory(counts);
    }
    return counts;
}

} // namespace gaugebench
