// The replacement of a module's imports (import_interception.h). The loader
// tells the bench of every DLL it has bound, before the DLL's entry runs,
// and of every DLL whose entry has run for the last time, before its image
// is freed: ntdll's DLL notifications, whose records are written here as
// the loader hands them over.
#include "import_interception.h"

#include <stdint.h>

#include <vector>

#include "module_headers.h"

namespace bench {

namespace {

struct LoaderText {
    USHORT length; // in bytes
    USHORT maximum_length;
    const wchar_t *buffer;
};

struct LoaderNotice {
    ULONG flags;
    const LoaderText *full_name;
    const LoaderText *base_name; // the file name
    void *base;
    ULONG size;
};

constexpr ULONG dll_loaded = 1;
constexpr ULONG dll_unloaded = 2;

using NotificationCallback = void(CALLBACK *)(ULONG reason, const LoaderNotice *notice, void *context);
using RegisterNotification = LONG(NTAPI *)(ULONG flags, NotificationCallback callback, void *context,
                                           void **cookie);

struct PatchedImage {
    const void *base;
    size_t size;
    std::wstring file_name;
};

struct Table {
    const ImportReplacement *rows;
    size_t count;
};

struct Interception {
    SRWLOCK lock = SRWLOCK_INIT; // over the list of tables
    std::vector<Table> tables;
    // Touched only as the loader notifies, under its lock, and by the
    // program's own thread before it loads a module.
    std::vector<ImageObserver *> observers;
    std::vector<PatchedImage> images;
    DWORD expecting_thread = 0;
    std::wstring expected_name;
    bool registered = false;
};

Interception &interception_state() {
    static Interception interception;
    return interception;
}

// The tables as they are now, taken under their lock, which is never held
// while the loader's is asked for.
std::vector<Table> tables_now(Interception &s) {
    AcquireSRWLockShared(&s.lock);
    std::vector<Table> tables = s.tables;
    ReleaseSRWLockShared(&s.lock);
    return tables;
}

bool same_name(const std::wstring &a, const wchar_t *b, size_t b_length) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, static_cast<int>(b_length),
                                TRUE) == CSTR_EQUAL;
}

// Each replaced function as its DLL exports it, once that DLL is loaded.
void resolve_originals(const std::vector<Table> &tables) {
    for (const Table &table : tables)
        for (size_t i = 0; i < table.count; ++i) {
            const ImportReplacement &r = table.rows[i];
            if (*r.original)
                continue;
            if (HMODULE dll = GetModuleHandleW(r.dll))
                *r.original = reinterpret_cast<const void *>(GetProcAddress(dll, r.name));
        }
}

// The replacement of the exported function at `function`; null when none.
const void *replacement_of(const std::vector<Table> &tables, const void *function) {
    if (!function)
        return nullptr;
    for (const Table &table : tables)
        for (size_t i = 0; i < table.count; ++i)
            if (*table.rows[i].original == function)
                return table.rows[i].replacement;
    return nullptr;
}

void write_slot(const void **slot, const void *value) {
    MEMORY_BASIC_INFORMATION page = {};
    if (!VirtualQuery(slot, &page, sizeof page))
        return;
    const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    DWORD was = 0;
    if (!VirtualProtect(slot, sizeof *slot, page.Protect & executable ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE,
                        &was))
        return;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, was, &was);
}

// Every slot of the module's import address tables that the loader bound to
// a replaced function now holds the replacement.
void patch_imports(Interception &s, HMODULE module) {
    const std::vector<Table> tables = tables_now(s);
    resolve_originals(tables);
    for (const void **slot : import_address_slots(module))
        if (const void *replacement = replacement_of(tables, *slot))
            write_slot(slot, replacement);
}

void CALLBACK on_loader_notice(ULONG reason, const LoaderNotice *notice, void *) {
    Interception &s = interception_state();
    if (!notice || !notice->base_name || !notice->base_name->buffer)
        return;
    const wchar_t *name = notice->base_name->buffer;
    const size_t length = notice->base_name->length / sizeof(wchar_t);
    if (reason == dll_loaded) {
        if (s.expecting_thread != GetCurrentThreadId() || !same_name(s.expected_name, name, length))
            return;
        s.expecting_thread = 0;
        patch_imports(s, static_cast<HMODULE>(notice->base));
        s.images.push_back({notice->base, notice->size, std::wstring(name, length)});
    } else if (reason == dll_unloaded) {
        for (size_t i = 0; i < s.images.size(); ++i)
            if (s.images[i].base == notice->base) {
                const PatchedImage image = s.images[i];
                s.images.erase(s.images.begin() + static_cast<std::ptrdiff_t>(i));
                for (ImageObserver *observer : s.observers)
                    observer->image_unloading(image.base, image.size, image.file_name);
                return;
            }
    }
}

void register_with_loader(Interception &s) {
    if (s.registered)
        return;
    s.registered = true;
    const auto do_register = reinterpret_cast<RegisterNotification>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrRegisterDllNotification")));
    void *cookie = nullptr;
    if (do_register)
        do_register(0, on_loader_notice, nullptr, &cookie);
}

// A module that looks a function up by name meets the same replacement as
// its import would.
const void *original_get_proc_address = nullptr;

FARPROC WINAPI replaced_get_proc_address(HMODULE module, LPCSTR name) {
    const auto look_up = reinterpret_cast<FARPROC(WINAPI *)(HMODULE, LPCSTR)>(original_get_proc_address);
    const FARPROC found = look_up(module, name);
    const std::vector<Table> tables = tables_now(interception_state());
    const void *replacement = replacement_of(tables, reinterpret_cast<const void *>(found));
    if (!replacement && found) {
        // A DLL the module loaded after its own load: its functions are
        // known from now on.
        resolve_originals(tables);
        replacement = replacement_of(tables, reinterpret_cast<const void *>(found));
    }
    return replacement ? reinterpret_cast<FARPROC>(replacement) : found;
}

const ImportReplacement look_ups[] = {
    {L"kernel32.dll", "GetProcAddress", reinterpret_cast<const void *>(replaced_get_proc_address),
     &original_get_proc_address},
};

void add_table(Interception &s, const ImportReplacement *rows, size_t count) {
    for (const Table &known : s.tables)
        if (known.rows == rows)
            return;
    s.tables.push_back({rows, count});
}

} // namespace

void replace_imports(const ImportReplacement *table, size_t count) {
    Interception &s = interception_state();
    AcquireSRWLockExclusive(&s.lock);
    add_table(s, look_ups, sizeof look_ups / sizeof *look_ups);
    add_table(s, table, count);
    ReleaseSRWLockExclusive(&s.lock);
    register_with_loader(s);
}

void observe_images(ImageObserver *observer) {
    Interception &s = interception_state();
    for (ImageObserver *known : s.observers)
        if (known == observer)
            return;
    s.observers.push_back(observer);
    register_with_loader(s);
}

void expect_image(const std::wstring &file_name) {
    Interception &s = interception_state();
    s.expected_name = file_name;
    s.expecting_thread = GetCurrentThreadId();
}

void expect_no_image() { interception_state().expecting_thread = 0; }

} // namespace bench
