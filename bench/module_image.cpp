// Loading a module: its image in memory, the order of the checks, its
// background bitmap, and letting it go again. The loader's work on the file
// runs under the guard as module code does: a damaged file can make the
// loader itself fault.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "bitmap_resource.h"
#include "call_thunk.h"
#include "gauge_bench.h"
#include "import_interception.h"
#include "module_headers.h"
#include "module_imports.h"
#include "left_behind.h"
#include "registrations_left.h"
#include "module_threads.h"
#include "service_tables.h"

namespace bench {

namespace {

bool module_stays = false;

// True if the module is still loaded: it pinned itself, or holds a
// reference to itself that it never gave back.
bool stays_loaded(HMODULE module) {
    HMODULE found = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(module), &found) &&
           found == module;
}

// A path in UTF-8 as the wide calls take it; an invalid sequence becomes U+FFFD.
std::wstring utf16_path(const char *path) {
    const int count = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring wide(size_t(count > 0 ? count : 1), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), count);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// The system's words in UTF-8.
std::string utf8(const wchar_t *text) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(count > 0 ? count : 1), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), count, nullptr, nullptr);
    out.resize(strlen(out.c_str()));
    return out;
}

// "cannot load the module: Windows error 193 (Bad EXE format for the file)":
// the code and, where the system has one, its own words for it.
std::string load_error(DWORD code) {
    std::string text = "cannot load the module: Windows error " + std::to_string(code);
    wchar_t words[256] = {};
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       words, 256, nullptr)) {
        std::string said = utf8(words);
        // Some texts name the file as an insert ("Bad EXE format for %1").
        for (size_t at = said.find("%1"); at != std::string::npos; at = said.find("%1"))
            said.replace(at, 2, "the file");
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.' ||
                                 said.back() == ' '))
            said.pop_back();
        if (!said.empty())
            text += " (" + said + ")";
    }
    return text;
}

// The last part of a path: the name the loader gives the module.
std::wstring file_name(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// "the module's unload left a timer whose callback at ... is still set; ...":
// the first few of what was left, then how many more.
std::string registrations_text(const std::vector<std::string> &left) {
    constexpr size_t named = 8;
    std::string text = "the module's unload left ";
    for (size_t i = 0; i < left.size() && i < named; ++i)
        text += (i ? "; " : "") + left[i];
    if (left.size() > named)
        text += "; and " + std::to_string(left.size() - named) + " more";
    return text;
}

} // namespace

bool modules_stay_loaded() { return module_stays; }

GaugeHost::GaugeHost() { live_hosts().push_back(this); }

GaugeHost::~GaugeHost() {
    unload();
    auto &hosts = live_hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

bool GaugeHost::load(const char *path) { return load(path, path); }

bool GaugeHost::load(const char *path, const char *file) {
    unload();
    error_.clear();
    bool ok = map_image(path, file) && check_exports();
    for (size_t i = 0; ok && i < gauges_.size(); ++i)
        ok = select_gauge(i) && check_one_gauge();
    if (!ok)
        unload();
    else
        select_gauge(0);
    return ok;
}

// One gauge of the module: its header, its tree, its background and its
// mouse areas by a dry install, then the record rules over them.
bool GaugeHost::check_one_gauge() {
    if (!(check_gauge() && check_elements() && read_gauge_size() && capture_mouse_areas()))
        return false;
    current_->record_findings = bench::record_findings(*this);
    if (!current_->label.empty())
        for (Finding &finding : current_->record_findings)
            finding.what = current_->label + ": " + finding.what;
    return true;
}

bool GaugeHost::select_gauge(size_t index) {
    if (index >= gauges_.size())
        return false;
    selected_ = index;
    current_ = gauges_[index].get();
    return true;
}

std::string GaugeHost::gauge_label() const { return current_->label; }

std::string GaugeHost::gauge_named(const std::string &what) const {
    return current_->label.empty() ? what : current_->label + ": " + what;
}

bool GaugeHost::fail(const char *rule, const std::string &what) {
    error_ = gauge_named(what) + rule_tag(rule);
    return false;
}

// The file is mapped once without running its entry function or binding its
// imports, so that its imports can be looked up and its entry checked before
// it runs; then it is loaded for real, the entry called by the loader.
bool GaugeHost::map_image(const char *path, const char *file) {
    path_ = path;
    HMODULE mapped = nullptr;
    DWORD error = 0;
    auto map = [&] {
        mapped = LoadLibraryExW(utf16_path(file).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
        error = GetLastError();
    };
    if (!call("loading the module file", nullptr, map).returned())
        return false;
    if (!mapped)
        return fail("module-load", load_error(error));
    // Windows binds every import before the entry runs, and refuses the
    // module at the first it cannot bind.
    MissingImport missing;
    bool unbound = false;
    // The folder of the module file as the user named it, not of the copy.
    const std::wstring user_path = utf16_path(path);
    const size_t slash = user_path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : user_path.substr(0, slash);
    auto read_imports = [&] { unbound = find_missing_import(mapped, folder, missing); };
    if (!call("reading the module's imports", nullptr, read_imports).returned())
        return false;
    if (unbound) {
        FreeLibrary(mapped);
        return fail(missing.rule, missing.what);
    }
    const void *entry = entry_function(mapped);
    const bool entry_in_code = !entry || in_code_section(mapped, entry);
    const std::string entry_call =
        entry ? "the DLL entry function at " + code_address(entry) : "loading the module file";
    FreeLibrary(mapped);
    if (!entry_in_code)
        return refuse(entry_call).returned();
    HMODULE loaded = nullptr;
    // The module's imports are replaced before its entry runs, so that what
    // it registers is known at its unload (registrations_left.h).
    keep_registration_ledger();
    auto load = [&] {
        expect_image(file_name(utf16_path(file)));
        loaded = LoadLibraryW(utf16_path(file).c_str());
        error = GetLastError();
        expect_no_image();
    };
    if (!call(entry_call, nullptr, load).returned())
        return false;
    if (!loaded)
        return fail("module-load", load_error(error));
    for (const GaugeHost *other : live_hosts())
        if (other != this && other->module_ == loaded) {
            FreeLibrary(loaded); // only a reference: the other host's module stays
            return fail("module-load", std::string(path) + " is loaded already by another host in this process");
        }
    module_ = loaded;
    image_ = reinterpret_cast<const uint8_t *>(module_);
    image_size_ = bench::image_size(module_);
    note_image(this, image_, image_size_, path_);
    return !entry || start_and_end_host_thread(entry_call);
}

// Something of the module's still at work once its unload ended: the call
// guard's verdict, which a program that embeds the bench sees as it sees a
// call that did not return.
void GaugeHost::left_behind(const std::string &report) {
    CallResult result;
    result.end = CallEnd::left_behind;
    result.call = "unloading the module";
    result.report = report;
    finish(result);
}

// The filter and the vectored handlers, after the module's image is gone
// (left_behind.h).
void GaugeHost::find_handlers_left(uintptr_t base, size_t size) {
    if (const void *filter = filter_left_in(base, size))
        left_behind("the module's unload left its unhandled-exception filter at " +
                    code_address(filter) + " in place");
    const void *handler = nullptr;
    auto raise = [&] { handler = vectored_handler_left_in(base, size); };
    if (call("raising an exception of the bench's own after the module unloaded", nullptr, raise)
            .returned() &&
        handler)
        left_behind("the module's unload left its vectored exception handler at " +
                    code_address(handler) + " registered");
}

// A module that pinned itself stays loaded after FreeLibrary, and its DLL
// entry runs once more, at the process's exit. The bench makes that last
// call now, under the guard, as the exit makes it (DLL_PROCESS_DETACH with a
// non-null third argument); the program then ends its process without the
// loader's calls (modules_stay_loaded()).
void GaugeHost::exit_with_module(HMODULE module, const void *entry, const std::string &entry_name) {
    module_stays = true;
    const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module));
    auto detach = [&] { call_module_code(entry, {handle, DLL_PROCESS_DETACH, 1}, false); };
    call(entry_name + ", as the process exits", nullptr, detach);
}

bool GaugeHost::contains(const void *p, size_t size) const {
    const uintptr_t start = reinterpret_cast<uintptr_t>(image_);
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    return image_ && at >= start && size <= image_size_ && at - start <= image_size_ - size;
}

// The root's bitmap resource, read by the one reader of the module's bitmaps
// that the format checks and the pictures use too; its header gives the
// gauge's size.
bool GaugeHost::read_gauge_size() {
    const int32_t id = current_->root->header.resource_id;
    const std::string name = "bitmap resource " + std::to_string(id) + " of element 0 (the root)";
    if (id <= 0 || id > 0xFFFF)
        return fail("bitmap-missing", "element 0 (the root): resource_id " + std::to_string(id) +
                    " names no bitmap resource");
    BitmapResource bitmap;
    std::string why;
    bool read = false;
    // A damaged resource directory can make the loader's lookup fault.
    auto look_up = [&] { read = load_bitmap_resource(module_, id, bitmap, why); };
    if (!call("reading the module's bitmap resources", nullptr, look_up).returned())
        return false;
    if (read) {
        current_->size = {bitmap.width, bitmap.height};
        return true;
    }
    const BITMAPINFOHEADER *header = bitmap.header;
    switch (bitmap.problem) {
    case BitmapProblem::missing:
        return fail("bitmap-missing", name + " is missing from the module");
    case BitmapProblem::short_body:
        return fail("bitmap-unreadable", name + ": " + std::to_string(bitmap.size) +
                    " bytes, too short for a bitmap header");
    case BitmapProblem::header_size:
        return fail("bitmap-unreadable", name + ": header size " + std::to_string(header->biSize) +
                    ", expected a BITMAPINFOHEADER");
    case BitmapProblem::size:
        return fail("bitmap-unreadable", name + ": size " + std::to_string(header->biWidth) + " x " +
                    std::to_string(header->biHeight));
    default: {
        // The reader's own words, after its "bitmap N".
        const size_t colon = why.find(':');
        return fail("bitmap-unreadable", name + (colon == std::string::npos ? ": " + why : why.substr(colon)));
    }
    }
}

void GaugeHost::unload() {
    if (module_) {
        // A thread of the module's that still runs would run unmapped code
        // once the host lets the module go.
        if (const ModuleThread *left = thread_still_running(this, thread_end_wait_ms))
            left_behind(thread_name(*left) + " still runs as the module unloads");
        // The loader calls the entry function again as the module goes.
        HMODULE module = module_;
        const void *entry = entry_function(module);
        const std::string entry_name = entry ? "the DLL entry function at " + code_address(entry) : "";
        auto release = [module] { FreeLibrary(module); };
        call(entry ? entry_name + ", as the module unloads" : "unloading the module", nullptr,
             release);
        const uintptr_t base = reinterpret_cast<uintptr_t>(image_);
        const std::vector<std::string> left = take_registrations_left(image_);
        if (!left.empty())
            left_behind(registrations_text(left));
        if (searching_left_handlers())
            find_handlers_left(base, image_size_);
        if (stays_loaded(module) && entry)
            exit_with_module(module, entry, entry_name);
    }
    forget_image(this);
    module_ = nullptr;
    image_ = nullptr;
    image_size_ = 0;
    path_.clear();
    linkage_ = nullptr;
    import_table_ = nullptr;
    services_entry_ = nullptr;
    gauges_.clear();
    no_gauge_ = GaugeState();
    current_ = &no_gauge_;
    selected_ = 0;
    text_buffers_.clear();
    calls_made_.clear();
    slow_calls_.clear();
    call_findings_.clear();
    noted_.clear();
    snapshot_.clear();
    watched_spans_.clear();
    if (watcher_)
        watcher_->module_unloaded(*this);
}

} // namespace bench
