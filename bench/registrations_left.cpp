// The ledger of what modules register through their imports, and the look
// at a module's unload for what is still there (registrations_left.h).
#include "registrations_left.h"

#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <type_traits>

#include "import_interception.h"

namespace bench {

namespace {

enum class Kind { hook, win_event_hook, timer, console_handler, exit_handler, window_class };

// One registration a module made and has not been seen to remove.
struct Registration {
    Kind kind;
    const void *callback;
    uintptr_t handle = 0;  // the hook, the timer's id, the class's atom; the exit handler's number
    uintptr_t owner = 0;   // the timer's window, the class's instance
    int detail = 0;        // the hook's kind; for a class, 1 when registered by a W call
    std::string name;      // the class's name; the exit handler's registering function
};

// The lock guards kept and left, and the list of exit_handlers() as well. An SRW lock cannot be
// taken twice by one thread, so code that holds it must not call add or drop. left receives the
// report texts when an image is unloaded, and take_registrations_left hands them out.
struct Ledger {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<Registration> kept;
    std::map<const void *, std::vector<std::string>> left; // by image base
};

Ledger &ledger() {
    static Ledger kept;
    return kept;
}

void add(Registration r) {
    Ledger &l = ledger();
    AcquireSRWLockExclusive(&l.lock);
    l.kept.push_back(std::move(r));
    ReleaseSRWLockExclusive(&l.lock);
}

// Drops every registration of the kind that `matches`.
template <typename Match> void drop(Kind kind, Match matches) {
    Ledger &l = ledger();
    AcquireSRWLockExclusive(&l.lock);
    // From the back, so that erasing an element shifts only those already looked at. matches runs
    // under the lock and must not take it again.
    for (size_t i = l.kept.size(); i-- > 0;)
        if (l.kept[i].kind == kind && matches(l.kept[i]))
            l.kept.erase(l.kept.begin() + static_cast<std::ptrdiff_t>(i));
    ReleaseSRWLockExclusive(&l.lock);
}

// The first conversion only measures, the second writes. With length -1 the count includes the
// terminating NUL, which is then taken off: L"abc" gives a count of 4, then the text "abc". A
// failed conversion gives an empty string.
std::string text_in_utf8(const wchar_t *text, int length = -1) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), count, nullptr, nullptr);
    if (!out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

// A class name as RegisterClass takes it: text, or an atom in its low word.
template <typename Char> std::string class_name(const Char *name) {
    // A value that fits in 16 bits is an atom, not an address, and must not be read as text:
    // 0xC012 gives "#49170".
    if (reinterpret_cast<uintptr_t>(name) <= 0xFFFF)
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    if constexpr (sizeof(Char) == 1)
        return name;
    else
        return text_in_utf8(name);
}

// ---- The functions as their DLLs export them, and the replacements. ----

const void *real_set_timer, *real_kill_timer, *real_hook_a, *real_hook_w, *real_unhook,
    *real_win_event_hook, *real_unhook_win_event, *real_class_a, *real_class_w, *real_class_ex_a,
    *real_class_ex_w, *real_atexit, *real_onexit, *real_console_handler;

// The pointers lost their types when stored, so F must name the exact signature and calling
// convention of the function behind the pointer.
template <typename F> F real(const void *function) { return reinterpret_cast<F>(function); }

// The entry is matched by the id returned, not the one passed, because with a null window the
// system chooses the id. If two calls for one window both return 5, the first entry goes and only
// the new callback stays. A timer without a callback is not kept, as it holds no address in the
// module.
UINT_PTR WINAPI set_timer(HWND window, UINT_PTR id, UINT ms, TIMERPROC callback) {
    const UINT_PTR made = real<decltype(&SetTimer)>(real_set_timer)(window, id, ms, callback);
    const uintptr_t owner = reinterpret_cast<uintptr_t>(window);
    // The same window and id replace a timer.
    drop(Kind::timer, [&](const Registration &r) { return r.owner == owner && r.handle == made; });
    if (made && callback)
        add({Kind::timer, reinterpret_cast<const void *>(callback), made, owner, 0, {}});
    return made;
}

BOOL WINAPI kill_timer(HWND window, UINT_PTR id) {
    const uintptr_t owner = reinterpret_cast<uintptr_t>(window);
    drop(Kind::timer, [&](const Registration &r) { return r.owner == owner && r.handle == id; });
    return real<decltype(&KillTimer)>(real_kill_timer)(window, id);
}

HHOOK note_hook(HHOOK hook, int kind, HOOKPROC procedure) {
    if (hook)
        add({Kind::hook, reinterpret_cast<const void *>(procedure), reinterpret_cast<uintptr_t>(hook), 0, kind, {}});
    return hook;
}

HHOOK WINAPI hook_a(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread) {
    return note_hook(real<decltype(&SetWindowsHookExA)>(real_hook_a)(kind, procedure, module, thread), kind,
                     procedure);
}

HHOOK WINAPI hook_w(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread) {
    return note_hook(real<decltype(&SetWindowsHookExW)>(real_hook_w)(kind, procedure, module, thread), kind,
                     procedure);
}

BOOL WINAPI unhook(HHOOK hook) {
    const BOOL done = real<decltype(&UnhookWindowsHookEx)>(real_unhook)(hook);
    if (done)
        drop(Kind::hook, [&](const Registration &r) { return r.handle == reinterpret_cast<uintptr_t>(hook); });
    return done;
}

HWINEVENTHOOK WINAPI win_event_hook(DWORD first, DWORD last, HMODULE module, WINEVENTPROC procedure, DWORD process,
                                    DWORD thread, DWORD flags) {
    const HWINEVENTHOOK hook = real<decltype(&SetWinEventHook)>(real_win_event_hook)(first, last, module, procedure,
                                                                                     process, thread, flags);
    if (hook)
        add({Kind::win_event_hook, reinterpret_cast<const void *>(procedure), reinterpret_cast<uintptr_t>(hook), 0,
             0, {}});
    return hook;
}

BOOL WINAPI unhook_win_event(HWINEVENTHOOK hook) {
    const BOOL done = real<decltype(&UnhookWinEvent)>(real_unhook_win_event)(hook);
    if (done)
        drop(Kind::win_event_hook,
             [&](const Registration &r) { return r.handle == reinterpret_cast<uintptr_t>(hook); });
    return done;
}

// No replacement follows a class being unregistered, so an entry may outlive its class;
// remove_left asks the system before it reports one.
ATOM note_class(ATOM atom, WNDPROC procedure, HINSTANCE instance, bool wide, std::string name) {
    if (atom)
        add({Kind::window_class, reinterpret_cast<const void *>(procedure), atom,
             reinterpret_cast<uintptr_t>(instance), wide, std::move(name)});
    return atom;
}

// The record's fields are read only after the system has accepted it and returned an atom. The
// other three class replacements work alike.
ATOM WINAPI class_a(const WNDCLASSA *c) {
    const ATOM atom = real<decltype(&RegisterClassA)>(real_class_a)(c);
    return atom ? note_class(atom, c->lpfnWndProc, c->hInstance, false, class_name(c->lpszClassName)) : atom;
}

ATOM WINAPI class_w(const WNDCLASSW *c) {
    const ATOM atom = real<decltype(&RegisterClassW)>(real_class_w)(c);
    return atom ? note_class(atom, c->lpfnWndProc, c->hInstance, true, class_name(c->lpszClassName)) : atom;
}

ATOM WINAPI class_ex_a(const WNDCLASSEXA *c) {
    const ATOM atom = real<decltype(&RegisterClassExA)>(real_class_ex_a)(c);
    return atom ? note_class(atom, c->lpfnWndProc, c->hInstance, false, class_name(c->lpszClassName)) : atom;
}

ATOM WINAPI class_ex_w(const WNDCLASSEXW *c) {
    const ATOM atom = real<decltype(&RegisterClassExW)>(real_class_ex_w)(c);
    return atom ? note_class(atom, c->lpfnWndProc, c->hInstance, true, class_name(c->lpszClassName)) : atom;
}

// The C run-time keeps its exit handlers in a list of its own, which no
// call shortens. The run-time is given, for each of the module's handlers,
// the bench's one handler instead, which runs the module's latest handler
// that is still there: the run-time calls them last first, as the bench
// keeps them. A handler the bench removed is skipped.
struct ExitHandler {
    const void *handler;
    bool on_exit; // registered by _onexit: returns an int
    bool removed;
};

// Ordered by registration, latest at the back, and guarded by the ledger's lock. A registration's
// handle is a position here counted from 1, so entries are taken off the back only: erasing inside
// would shift the numbers after it.
std::vector<ExitHandler> &exit_handlers() {
    static std::vector<ExitHandler> handlers;
    return handlers;
}

// Each call by the run-time uses up one entry, removed or not, which keeps the two lists in step.
// With A, B and C registered and B marked removed, three calls run C, then nothing, then A.
int __cdecl run_latest_exit_handler() {
    Ledger &l = ledger();
    AcquireSRWLockExclusive(&l.lock);
    std::vector<ExitHandler> &handlers = exit_handlers();
    ExitHandler latest = {nullptr, false, true};
    if (!handlers.empty()) {
        latest = handlers.back();
        handlers.pop_back();
    }
    // Released before the handler runs: the handler may call a replaced import, such as KillTimer,
    // which takes the same lock and would wait for ever.
    ReleaseSRWLockExclusive(&l.lock);
    if (latest.removed)
        return 0;
    if (latest.on_exit)
        return reinterpret_cast<_onexit_t>(latest.handler)();
    reinterpret_cast<void(__cdecl *)()>(latest.handler)();
    return 0;
}

// atexit takes a function without a result, _onexit one that returns an int, so each run-time
// function gets a form with its own signature.
void __cdecl run_latest_handler_void() { run_latest_exit_handler(); }

// Pushes the handler as the latest; false when the run-time refused it.
template <typename Register> bool keep_exit_handler(const void *handler, bool on_exit, Register register_one) {
    Ledger &l = ledger();
    AcquireSRWLockExclusive(&l.lock);
    exit_handlers().push_back({handler, on_exit, false});
    // Taken after the push, the size is the handler's own number: the first gets 1, which
    // mark_exit_handler_removed turns back into index 0.
    l.kept.push_back({Kind::exit_handler, handler, exit_handlers().size(), 0, 0,
                      on_exit ? "msvcrt.dll's _onexit" : "msvcrt.dll's atexit"});
    ReleaseSRWLockExclusive(&l.lock);
    if (register_one())
        return true;
    AcquireSRWLockExclusive(&l.lock);
    exit_handlers().pop_back();
    l.kept.pop_back();
    ReleaseSRWLockExclusive(&l.lock);
    return false;
}

int __cdecl at_exit(void(__cdecl *handler)()) {
    const bool kept = keep_exit_handler(reinterpret_cast<const void *>(handler), false, [] {
        return real<int(__cdecl *)(void(__cdecl *)())>(real_atexit)(run_latest_handler_void) == 0;
    });
    return kept ? 0 : -1;
}

// The module gets its own handler back, not the bench's, since _onexit returns the pointer it was
// given; null stands for failure.
_onexit_t __cdecl on_exit(_onexit_t handler) {
    const bool kept = keep_exit_handler(reinterpret_cast<const void *>(handler), true, [] {
        return real<_onexit_t(__cdecl *)(_onexit_t)>(real_onexit)(run_latest_exit_handler) != nullptr;
    });
    return kept ? handler : nullptr;
}

BOOL WINAPI console_handler(PHANDLER_ROUTINE handler, BOOL add_it) {
    const BOOL done = real<decltype(&SetConsoleCtrlHandler)>(real_console_handler)(handler, add_it);
    // A null handler only switches whether the process ignores Ctrl+C, so there is no callback to
    // keep.
    if (done && handler) {
        const void *at = reinterpret_cast<const void *>(handler);
        // The system keeps each addition; a removal takes the latest.
        if (add_it)
            add({Kind::console_handler, at, 0, 0, 0, {}});
        else {
            Ledger &l = ledger();
            AcquireSRWLockExclusive(&l.lock);
            // drop would take every match, so the search is done here and stops at the first from
            // the back: a handler added twice and removed once leaves one entry.
            for (size_t i = l.kept.size(); i-- > 0;)
                if (l.kept[i].kind == Kind::console_handler && l.kept[i].callback == at) {
                    l.kept.erase(l.kept.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            ReleaseSRWLockExclusive(&l.lock);
        }
    }
    return done;
}

template <typename F> const void *as_pointer(F function) { return reinterpret_cast<const void *>(function); }

// Each row gives an import's DLL and name, the function put in its place and the variable for the
// real one. as_pointer takes the types away, so the compiler does not notice a replacement whose
// signature differs from the real function's.
const ImportReplacement replacements[] = {
    {L"user32.dll", "SetTimer", as_pointer(set_timer), &real_set_timer},
    {L"user32.dll", "KillTimer", as_pointer(kill_timer), &real_kill_timer},
    {L"user32.dll", "SetWindowsHookExA", as_pointer(hook_a), &real_hook_a},
    {L"user32.dll", "SetWindowsHookExW", as_pointer(hook_w), &real_hook_w},
    {L"user32.dll", "UnhookWindowsHookEx", as_pointer(unhook), &real_unhook},
    {L"user32.dll", "SetWinEventHook", as_pointer(win_event_hook), &real_win_event_hook},
    {L"user32.dll", "UnhookWinEvent", as_pointer(unhook_win_event), &real_unhook_win_event},
    {L"user32.dll", "RegisterClassA", as_pointer(class_a), &real_class_a},
    {L"user32.dll", "RegisterClassW", as_pointer(class_w), &real_class_w},
    {L"user32.dll", "RegisterClassExA", as_pointer(class_ex_a), &real_class_ex_a},
    {L"user32.dll", "RegisterClassExW", as_pointer(class_ex_w), &real_class_ex_w},
    {L"msvcrt.dll", "atexit", as_pointer(at_exit), &real_atexit},
    {L"msvcrt.dll", "_onexit", as_pointer(on_exit), &real_onexit},
    {L"kernel32.dll", "SetConsoleCtrlHandler", as_pointer(console_handler), &real_console_handler},
};

// ---- The look at a module's unload. ----

// The USER32 calls the look makes, taken from the DLL the module's process
// has loaded; none when it has not: then there is no window, hook or timer.
struct User32 {
    decltype(&EnumWindows) enum_windows;
    decltype(&EnumChildWindows) enum_children;
    decltype(&FindWindowExW) find_window;
    decltype(&GetWindowThreadProcessId) window_thread;
    // Both forms are needed: asked through the call of the other character set, a window may
    // answer with a handle instead of its procedure's address.
    decltype(&GetWindowLongA) get_long_a;
    decltype(&GetWindowLongW) get_long_w;
    decltype(&SetWindowLongW) set_long_w;
    decltype(&SetWindowLongA) set_long_a;
    decltype(&IsWindowUnicode) is_unicode;
    decltype(&DestroyWindow) destroy;
    decltype(&PostMessageW) post;
    decltype(&GetClassNameW) class_of;
    decltype(&GetClassInfoExW) class_info;
    decltype(&GetClassInfoExA) class_info_a;
    decltype(&UnregisterClassW) unregister_class;
    const void *def_proc_a, *def_proc_w;
};

// GetModuleHandleW neither loads the DLL nor holds it. One missing function makes the whole result
// false, and the look then goes on without USER32: no windows are closed and no classes tested.
bool load_user32(User32 &u) {
    HMODULE dll = GetModuleHandleW(L"user32.dll");
    if (!dll)
        return false;
    bool all = true;
    auto take = [&](auto &slot, const char *name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
            reinterpret_cast<void *>(GetProcAddress(dll, name)));
        all = all && slot;
    };
    take(u.enum_windows, "EnumWindows");
    take(u.enum_children, "EnumChildWindows");
    take(u.find_window, "FindWindowExW");
    take(u.window_thread, "GetWindowThreadProcessId");
    take(u.get_long_a, "GetWindowLongA");
    take(u.get_long_w, "GetWindowLongW");
    take(u.set_long_w, "SetWindowLongW");
    take(u.set_long_a, "SetWindowLongA");
    take(u.is_unicode, "IsWindowUnicode");
    take(u.destroy, "DestroyWindow");
    take(u.post, "PostMessageW");
    take(u.class_of, "GetClassNameW");
    take(u.class_info, "GetClassInfoExW");
    take(u.class_info_a, "GetClassInfoExA");
    take(u.unregister_class, "UnregisterClassW");
    u.def_proc_a = reinterpret_cast<const void *>(GetProcAddress(dll, "DefWindowProcA"));
    u.def_proc_w = reinterpret_cast<const void *>(GetProcAddress(dll, "DefWindowProcW"));
    return all && u.def_proc_a && u.def_proc_w;
}

struct UnloadingImage {
    uintptr_t base;
    size_t size;
    std::string file_name;
    // Unsigned arithmetic makes one comparison test both ends: for base 0x10000000 and size
    // 0x5000, an address below the base wraps to a huge number, and 0x10005000 gives 0x5000, which
    // is not less.
    bool holds(const void *p) const { return reinterpret_cast<uintptr_t>(p) - base < size; }
    // "0x10001122 (x.gau+0x1122)", as the reports write an address in module code.
    std::string address(const void *p) const {
        char text[48];
        const auto at = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p));
        snprintf(text, sizeof text, "0x%08lX (", at);
        char offset[24];
        snprintf(offset, sizeof offset, "+0x%lX)", at - static_cast<unsigned long>(base));
        return text + file_name + offset;
    }
};

const char *hook_kind(int kind) {
    static const char *const names[] = {"WH_MSGFILTER",   "WH_JOURNALRECORD",  "WH_JOURNALPLAYBACK",
                                        "WH_KEYBOARD",    "WH_GETMESSAGE",     "WH_CALLWNDPROC",
                                        "WH_CBT",         "WH_SYSMSGFILTER",   "WH_MOUSE",
                                        "WH_HARDWARE",    "WH_DEBUG",          "WH_SHELL",
                                        "WH_FOREGROUNDIDLE", "WH_CALLWNDPROCRET", "WH_KEYBOARD_LL",
                                        "WH_MOUSE_LL"};
    // The hook kinds start at -1, hence the shift by one: WH_KEYBOARD is 2 and stands at index 3.
    // An unknown number gives "windows", which reads as "a windows hook" in the report.
    return kind >= -1 && kind <= 14 ? names[kind + 1] : "windows";
}

// The registrations whose callback lies in the image, taken out of the ledger.
std::vector<Registration> take_registrations_in(const UnloadingImage &image) {
    Ledger &l = ledger();
    std::vector<Registration> taken;
    AcquireSRWLockExclusive(&l.lock);
    // The index advances only when nothing is erased, as the next element slides into the freed
    // place. The order of registration is kept in taken.
    for (size_t i = 0; i < l.kept.size();)
        if (image.holds(l.kept[i].callback)) {
            taken.push_back(l.kept[i]);
            l.kept.erase(l.kept.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    ReleaseSRWLockExclusive(&l.lock);
    return taken;
}

void mark_exit_handler_removed(size_t number) {
    Ledger &l = ledger();
    AcquireSRWLockExclusive(&l.lock);
    std::vector<ExitHandler> &handlers = exit_handlers();
    // The number may lie past the end once handlers have been run and popped. The entry is marked,
    // not erased, because the run-time will still make its call for it.
    if (number >= 1 && number <= handlers.size())
        handlers[number - 1].removed = true;
    ReleaseSRWLockExclusive(&l.lock);
}

// Each registration that is still in place, removed; its text when it was.
std::string remove_left(const Registration &r, const UnloadingImage &image, const User32 *u) {
    // For hooks, timers and console handlers the removal is itself the test: an entry gone stale
    // makes the real call fail, which gives an empty text and no report. The real functions are
    // called directly, since the entries have already been taken out of the ledger. A null pointer
    // to one counts as nothing to remove.
    const std::string at = image.address(r.callback);
    switch (r.kind) {
    case Kind::hook:
        if (real_unhook && real<decltype(&UnhookWindowsHookEx)>(real_unhook)(reinterpret_cast<HHOOK>(r.handle)))
            return std::string("a ") + hook_kind(r.detail) + " hook whose procedure at " + at + " is still set";
        return {};
    case Kind::win_event_hook:
        if (real_unhook_win_event &&
            real<decltype(&UnhookWinEvent)>(real_unhook_win_event)(reinterpret_cast<HWINEVENTHOOK>(r.handle)))
            return "a WinEvent hook whose procedure at " + at + " is still set";
        return {};
    case Kind::timer:
        if (real_kill_timer && real<decltype(&KillTimer)>(real_kill_timer)(reinterpret_cast<HWND>(r.owner), r.handle))
            return "a timer whose callback at " + at + " is still set";
        return {};
    case Kind::console_handler:
        if (real_console_handler && real<decltype(&SetConsoleCtrlHandler)>(real_console_handler)(
                                        reinterpret_cast<PHANDLER_ROUTINE>(const_cast<void *>(r.callback)), FALSE))
            return "a console control handler at " + at + " is still set";
        return {};
    case Kind::exit_handler:
        // The mark alone disarms the handler, without a call to the run-time, so an exit handler
        // that reaches this case is always reported.
        mark_exit_handler_removed(r.handle);
        return "a C run-time exit handler at " + at + " that " + r.name + " still holds";
    case Kind::window_class: {
        // Still registered, and still with the module's procedure (the
        // module may have registered the name again with another).
        WNDCLASSEXW found = {};
        found.cbSize = sizeof found;
        WNDCLASSEXA found_a = {};
        found_a.cbSize = sizeof found_a;
        const auto atom = reinterpret_cast<const wchar_t *>(r.handle);
        const auto instance = reinterpret_cast<HINSTANCE>(r.owner);
        if (!u || !u->class_info(instance, atom, &found) ||
            !u->class_info_a(instance, reinterpret_cast<const char *>(atom), &found_a))
            return {};
        // Asked both ways because the procedure of a class registered by an A call may come back
        // from the W query as a handle, and the other way round. One answer inside the image is
        // enough.
        const auto procedure_w = reinterpret_cast<const void *>(found.lpfnWndProc);
        const auto procedure_a = reinterpret_cast<const void *>(found_a.lpfnWndProc);
        if (!image.holds(procedure_w) && !image.holds(procedure_a))
            return {};
        // The system refuses this while a window of the class exists, which is why image_unloading
        // handles classes after windows.
        u->unregister_class(atom, instance);
        return "a window class \"" + r.name + "\" whose procedure at " + at + " is still registered";
    }
    }
    return {};
}

struct WindowSearch {
    const User32 *u;
    std::vector<HWND> found;
};

BOOL CALLBACK note_window(HWND window, LPARAM search) {
    auto *s = reinterpret_cast<WindowSearch *>(search);
    DWORD process = 0;
    s->u->window_thread(window, &process);
    if (process == GetCurrentProcessId())
        s->found.push_back(window);
    return TRUE;
}

// Every window of the process: the top-level ones, the message-only ones
// and all their descendants.
std::vector<HWND> process_windows(const User32 &u) {
    WindowSearch search = {&u, {}};
    u.enum_windows(note_window, reinterpret_cast<LPARAM>(&search));
    // EnumWindows leaves out message-only windows, so they are walked by hand, each search
    // starting after the window found before.
    for (HWND message = u.find_window(HWND_MESSAGE, nullptr, nullptr, nullptr); message;
         message = u.find_window(HWND_MESSAGE, message, nullptr, nullptr))
        note_window(message, reinterpret_cast<LPARAM>(&search));
    // Fixed before the loop, because the loop appends to the same vector. EnumChildWindows already
    // goes down to grandchildren, so walking the appended windows too would list some twice. Two
    // top windows with three descendants give tops 2 and five windows.
    const size_t tops = search.found.size();
    for (size_t i = 0; i < tops; ++i)
        u.enum_children(search.found[i], note_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The windows whose procedure lies in the image: each given the system's
// own procedure first, so that no message reaches the image, then
// destroyed (by its thread, when another's).
void remove_windows(const UnloadingImage &image, const User32 &u, std::vector<std::string> &left) {
    // Two passes: destroying a window can send messages to its parent or children, so the
    // procedures in the image are replaced before the first window goes.
    std::vector<HWND> own;
    for (HWND window : process_windows(u)) {
        const auto a = reinterpret_cast<const void *>(static_cast<uintptr_t>(u.get_long_a(window, GWLP_WNDPROC)));
        const auto w = reinterpret_cast<const void *>(static_cast<uintptr_t>(u.get_long_w(window, GWLP_WNDPROC)));
        const void *procedure = image.holds(a) ? a : image.holds(w) ? w : nullptr;
        if (!procedure)
            continue;
        wchar_t name[256] = {};
        u.class_of(window, name, 256);
        left.push_back("a window of class \"" + text_in_utf8(name) + "\" whose procedure at " + image.address(procedure) +
                       " is still open");
        // The call must match the window's own character set, since setting the procedure through
        // the other form would turn the window from Unicode to ANSI or back.
        if (u.is_unicode(window))
            u.set_long_w(window, GWLP_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(u.def_proc_w)));
        else
            u.set_long_a(window, GWLP_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(u.def_proc_a)));
        own.push_back(window);
    }
    // DestroyWindow works only in the thread that made the window. For another thread's window
    // WM_CLOSE is posted, which the system's procedure now in place answers by destroying it once
    // that thread handles its messages.
    for (HWND window : own)
        if (u.window_thread(window, nullptr) == GetCurrentThreadId())
            u.destroy(window);
        else
            u.post(window, WM_CLOSE, 0, 0);
}

// Takes the image's registrations out of the ledger, removes hooks, timers and handlers, then
// windows, then classes, and files the texts under the base for take_registrations_left. The lock
// is held only while the ledger is touched, not during the system calls, which can run code that
// registers or removes something.
class UnloadLook final : public ImageObserver {
public:
    void image_unloading(const void *base, size_t size, const std::wstring &file_name) override {
        const UnloadingImage image = {reinterpret_cast<uintptr_t>(base), size, text_in_utf8(file_name.c_str())};
        User32 user32 = {};
        const User32 *u = load_user32(user32) ? &user32 : nullptr;
        std::vector<std::string> left;
        std::vector<Registration> taken = take_registrations_in(image);
        // Classes last: their windows go first.
        std::stable_partition(taken.begin(), taken.end(),
                              [](const Registration &r) { return r.kind != Kind::window_class; });
        for (const Registration &r : taken) {
            if (r.kind == Kind::window_class)
                break;
            std::string text = remove_left(r, image, u);
            if (!text.empty())
                left.push_back(std::move(text));
        }
        if (u)
            remove_windows(image, *u, left);
        for (const Registration &r : taken)
            if (r.kind == Kind::window_class) {
                std::string text = remove_left(r, image, u);
                if (!text.empty())
                    left.push_back(std::move(text));
            }
        Ledger &l = ledger();
        AcquireSRWLockExclusive(&l.lock);
        // An earlier image at the same base may have left texts that were not fetched; they are
        // erased or replaced so that they are not taken for this one's.
        if (left.empty())
            l.left.erase(base);
        else
            l.left[base] = std::move(left);
        ReleaseSRWLockExclusive(&l.lock);
    }
};

} // namespace

// look is static because it is handed over by address and has to outlive this call. Only
// registrations made through the replaced imports reach the ledger; windows are found at unload
// without it.
void keep_registration_ledger() {
    static UnloadLook look;
    replace_imports(replacements, sizeof replacements / sizeof *replacements);
    observe_images(&look);
}

// Hands the texts over once: the entry is erased, so a second call for the same base gives an
// empty list, as does a base with nothing left. find is used so that asking does not create an
// entry.
std::vector<std::string> take_registrations_left(const void *base) {
    Ledger &l = ledger();
    AcquireSRWLockExclusive(&l.lock);
    std::vector<std::string> left;
    auto found = l.left.find(base);
    if (found != l.left.end()) {
        left = std::move(found->second);
        l.left.erase(found);
    }
    ReleaseSRWLockExclusive(&l.lock);
    return left;
}

} // namespace bench
