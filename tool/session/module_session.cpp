// Opening a module: its file mapped once without running its entry function,
// so that the entry can be checked, then loaded for real with the entry and
// the bench's dry install under the guard.
#include "module_session.h"

#include "module_code.h"
#include "module_guard.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

template <typename Routine> const void *code(Routine routine) {
    return reinterpret_cast<const void *>(routine);
}

const IMAGE_NT_HEADERS32 *headers(HMODULE module) {
    const auto *base = reinterpret_cast<const uint8_t *>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS32 *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
}

// "Windows error 193 (Bad EXE format for the file)": the code and, where the
// system has one, its own words for it.
std::string load_error(DWORD code) {
    std::string text = "cannot load the module: Windows error " + std::to_string(code);
    wchar_t words[256] = {};
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       words, 256, nullptr)) {
        std::string said = narrow(words);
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

// The DLL entry function's place, from a mapping that does not run it.
bool check_entry_function(const std::string &path, std::string &why) {
    HMODULE mapped = nullptr;
    {
        // A damaged file can make the loader itself fault.
        ModuleCall guard("loading the module file");
        mapped = LoadLibraryExW(widen(path).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    }
    if (!mapped) {
        why = load_error(GetLastError());
        return false;
    }
    const DWORD entry = headers(mapped)->OptionalHeader.AddressOfEntryPoint;
    const void *at = reinterpret_cast<const uint8_t *>(mapped) + entry;
    const bool inside = entry == 0 || in_module_code(mapped, at);
    const std::string address = code_address(at);
    FreeLibrary(mapped);
    if (!inside)
        report_and_end("the DLL entry function at " + address + " lies outside the module's code");
    return true;
}

// The two routines the dry install calls, checked before the bench calls
// them. Records that do not lie in the module are left to the bench's checks.
void check_install_routines(HMODULE module) {
    auto *linkage = reinterpret_cast<struct Linkage *>(GetProcAddress(module, "Linkage"));
    if (!in_module_image(module, linkage, sizeof *linkage))
        return;
    GaugeHeader *gauge = linkage->gauges[0];
    if (!in_module_image(module, gauge, sizeof *gauge))
        return;
    const std::pair<const char *, const void *> routines[] = {
        {"GaugeHeader.install", code(gauge->install)}, {"GaugeHeader.kill", code(gauge->kill)}};
    for (const auto &[field, routine] : routines)
        if (in_module_image(module, routine, 1))
            require_module_code(module, routine, std::string(field) + " at " + code_address(routine));
}

using LifeCycleStep = bool (bench::GaugeHost::*)();

// A routine that calls a service no module may call is reported as a fault is.
void ended(const bench::GaugeHost &host, bool finished) {
    if (!finished)
        report_and_end(host.error());
}

void guarded_step(bench::GaugeHost &host, const char *field, const void *routine,
                  LifeCycleStep step) {
    const std::string what = std::string(field) + " at " + code_address(routine);
    require_module_code(host.module(), routine, what);
    bool finished = false;
    {
        ModuleCall guard(what);
        finished = (host.*step)();
    }
    ended(host, finished);
}

} // namespace

bool open_module(bench::GaugeHost &host, const std::string &path, std::string &why) {
    guard_module_calls(path);
    if (!check_entry_function(path, why))
        return false;
    HMODULE module = nullptr;
    {
        ModuleCall guard("loading the module file and its DLL entry function");
        module = LoadLibraryW(widen(path).c_str());
    }
    if (!module) {
        why = load_error(GetLastError());
        return false;
    }
    {
        // The loader's export lookup reads the file's export directory as it stands.
        ModuleCall guard("looking up the module's exports");
        check_install_routines(module);
    }
    bool loaded = false;
    {
        ModuleCall guard("the dry install (GaugeHeader.install, then .kill)");
        loaded = host.load(path.c_str());
    }
    FreeLibrary(module); // the bench holds a reference of its own
    if (!loaded)
        why = host.error();
    return loaded;
}

void start_gauge(bench::GaugeHost &host) {
    host.connect();
    const Linkage *linkage = host.linkage();
    const GaugeHeader *gauge = host.gauge();
    guarded_step(host, "Linkage.init", code(linkage->init), &bench::GaugeHost::module_init);
    const std::string install = "GaugeHeader.install at " + code_address(code(gauge->install));
    require_module_code(host.module(), code(gauge->install), install);
    bool finished = false;
    {
        ModuleCall guard(install);
        finished = host.install(0);
    }
    ended(host, finished);
    guarded_step(host, "GaugeHeader.initialize", code(gauge->initialize),
                 &bench::GaugeHost::initialize);
    guarded_step(host, "GaugeHeader.update", code(gauge->update), &bench::GaugeHost::update);
    const std::string generate = "GaugeHeader.generate at " + code_address(code(gauge->generate));
    require_module_code(host.module(), code(gauge->generate), generate);
    {
        ModuleCall guard(generate);
        finished = host.generate(0);
    }
    ended(host, finished);
}

void stop_gauge(bench::GaugeHost &host) {
    guarded_step(host, "GaugeHeader.kill", code(host.gauge()->kill), &bench::GaugeHost::kill);
    guarded_step(host, "Linkage.deinit", code(host.linkage()->deinit),
                 &bench::GaugeHost::module_deinit);
}

std::string element_name(const bench::GaugeHost &host, size_t element) {
    if (element == 0)
        return "element 0 (the root)";
    const ElementHeader *header = host.elements().at(element).header;
    const char *kind = header->kind == element_icon     ? "a lamp"
                       : header->kind == element_string ? "a readout"
                                                        : "a static image";
    return "element " + std::to_string(element) + " (" + kind + ")";
}

} // namespace gaugebench
