// Binding a module's imports as the loader would (module_imports.h). Every
// table is read from a mapped image through the bench's PE header reader,
// each extent checked against the image, so that a damaged table ends the
// walk instead of reading past the image.
#include "module_imports.h"

#include <stdint.h>
#include <string.h>

#include "module_headers.h"
#include "rules.h"

namespace bench {

namespace {

// How many forwards an export is followed through; a longer chain (a loop)
// is taken as bound rather than judged.
constexpr int forward_limit = 8;

const char refused[] = ": Windows refuses to load the module";

// A name from a module's bytes as a message shows it: as it is when it is
// plain printable text, else quoted with its other bytes escaped.
std::string shown(const std::string &name) {
    for (const char c : name)
        if (c < 0x21 || c > 0x7E || c == '"' || c == '\\')
            return quoted_bytes(name.data(), name.size());
    return name;
}

std::wstring wide(const std::string &name) {
    const int count = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring text(size_t(count > 0 ? count : 1), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, text.data(), count);
    text.resize(wcslen(text.c_str()));
    return text;
}

// A DLL as the loader finds it: the module of that name already loaded, else
// the file the system's search for a DLL finds, mapped as an image (its
// code neither bound nor run) for as long as this lives. No image when
// neither is there.
class FoundDll {
public:
    explicit FoundDll(const std::string &name) {
        const std::wstring file = wide(name);
        image_ = GetModuleHandleW(file.c_str());
        if (image_)
            return;
        mapped_ = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        error_ = mapped_ ? 0 : GetLastError();
        absent_ = error_ == ERROR_MOD_NOT_FOUND || error_ == ERROR_FILE_NOT_FOUND ||
                  error_ == ERROR_PATH_NOT_FOUND;
        // The handle of an image mapped so carries a mark in its low bits.
        image_ = reinterpret_cast<HMODULE>(reinterpret_cast<uintptr_t>(mapped_) & ~uintptr_t(3));
    }
    ~FoundDll() {
        if (mapped_)
            FreeLibrary(mapped_);
    }
    FoundDll(const FoundDll &) = delete;
    FoundDll &operator=(const FoundDll &) = delete;

    HMODULE image() const { return image_; }
    // For a DLL without an image: true when the search found no file of
    // that name, false when the file it found (another machine's, damaged)
    // cannot be loaded, which error() says why.
    bool absent() const { return absent_; }
    DWORD error() const { return error_; }

private:
    HMODULE image_ = nullptr;
    HMODULE mapped_ = nullptr;
    DWORD error_ = 0;
    bool absent_ = false;
};

// One imported function: by name, or by ordinal when the name is empty.
struct Wanted {
    std::string name;
    unsigned ordinal = 0;
};

std::string wanted_text(const Wanted &wanted) {
    return wanted.name.empty() ? "ordinal " + std::to_string(wanted.ordinal) : shown(wanted.name);
}

// `count` records of T at `rva` in the image; null when they reach outside it.
template <typename T> const T *records_at(HMODULE image, uint32_t rva, uint32_t count) {
    if (count > image_size(image) / sizeof(T))
        return nullptr;
    return static_cast<const T *>(image_span(image, rva, size_t(count) * sizeof(T)));
}

enum class Export { missing, found, forwarded };

// The export of `dll` that the import names; a forwarded one's text
// ("NTDLL.RtlAllocateHeap", "OTHER.#12") in `forward`.
Export find_export(HMODULE dll, const Wanted &wanted, std::string &forward) {
    const IMAGE_DATA_DIRECTORY directory = data_directory(dll, IMAGE_DIRECTORY_ENTRY_EXPORT);
    const auto *exports = records_at<IMAGE_EXPORT_DIRECTORY>(dll, directory.VirtualAddress, 1);
    if (!directory.VirtualAddress || !exports)
        return Export::missing;
    const DWORD *functions = records_at<DWORD>(dll, exports->AddressOfFunctions, exports->NumberOfFunctions);
    if (!functions)
        return Export::missing;
    uint32_t index = UINT32_MAX;
    if (wanted.name.empty()) {
        index = wanted.ordinal - exports->Base; // below the base wraps past every index
    } else {
        const DWORD *names = records_at<DWORD>(dll, exports->AddressOfNames, exports->NumberOfNames);
        const WORD *ordinals = records_at<WORD>(dll, exports->AddressOfNameOrdinals, exports->NumberOfNames);
        for (DWORD i = 0; names && ordinals && i < exports->NumberOfNames; ++i) {
            const char *name = image_text(dll, names[i]);
            if (name && wanted.name == name) {
                index = ordinals[i];
                break;
            }
        }
    }
    if (index >= exports->NumberOfFunctions || !functions[index])
        return Export::missing;
    const uint32_t at = functions[index];
    if (at - directory.VirtualAddress >= directory.Size)
        return Export::found;
    const char *text = image_text(dll, at);
    forward = text ? text : "";
    return Export::forwarded;
}

// A forward's DLL, given without its extension as ".dll"; its function, by
// name or as "#ordinal". False for a text that names no export.
bool read_forward(const std::string &forward, std::string &dll, Wanted &wanted) {
    const size_t dot = forward.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == forward.size())
        return false;
    dll = forward.substr(0, dot);
    if (dll.find('.') == std::string::npos)
        dll += ".dll";
    const std::string function = forward.substr(dot + 1);
    wanted = {};
    if (function[0] != '#') {
        wanted.name = function;
        return true;
    }
    char *end = nullptr;
    wanted.ordinal = unsigned(strtoul(function.c_str() + 1, &end, 10));
    return end && !*end && end != function.c_str() + 1;
}

// The names of API sets (api-ms-..., ext-ms-...) that Windows resolves from
// its schema rather than from files.
bool names_api_set(const std::string &dll) {
    return _strnicmp(dll.c_str(), "api-", 4) == 0 || _strnicmp(dll.c_str(), "ext-", 4) == 0;
}

// Follows a forwarded export to where it ends: empty when it binds, else
// what lacks ("KERNELBASE.dll is not installed", "NTDLL.dll does not
// export RtlNoSuch"), the rule and the error Windows gives.
std::string follow(const std::string &forward, int depth, const char *&rule, DWORD &error) {
    std::string dll;
    Wanted wanted;
    if (depth >= forward_limit)
        return "";
    rule = "import-missing";
    error = ERROR_PROC_NOT_FOUND;
    if (!read_forward(forward, dll, wanted))
        return "the forward names no DLL and function";
    FoundDll found(dll);
    if (!found.image()) {
        if (names_api_set(dll))
            return "";
        rule = "dll-missing";
        error = found.absent() ? ERROR_MOD_NOT_FOUND : found.error();
        return shown(dll) + (found.absent() ? " is not installed" : " cannot be loaded");
    }
    std::string next;
    switch (find_export(found.image(), wanted, next)) {
    case Export::found:
        return "";
    case Export::forwarded:
        return follow(next, depth + 1, rule, error);
    default:
        return shown(dll) + " does not export " + wanted_text(wanted);
    }
}

// ": Windows refuses to load the module (error 127)".
std::string refused_with(DWORD error) { return refused + (" (error " + std::to_string(error) + ")"); }

// The import of `wanted` from the found DLL `dll_name`: true with what is
// missing when it does not bind.
bool unbound(HMODULE dll, const std::string &dll_name, const Wanted &wanted, MissingImport &missing) {
    std::string forward;
    const std::string head = "imports " + wanted_text(wanted) + " from " + shown(dll_name);
    switch (find_export(dll, wanted, forward)) {
    case Export::found:
        return false;
    case Export::missing:
        missing.rule = "import-missing";
        missing.what = head + ", which does not export it" + refused_with(ERROR_PROC_NOT_FOUND);
        return true;
    default: {
        const char *rule = nullptr;
        DWORD error = 0;
        const std::string lacking = follow(forward, 1, rule, error);
        if (lacking.empty())
            return false;
        missing.rule = rule;
        missing.what = head + ", which forwards it to " + shown(forward) + ", but " + lacking +
                       refused_with(error);
        return true;
    }
    }
}

} // namespace

bool find_missing_import(HMODULE mapped, const std::wstring &folder, MissingImport &missing) {
    const IMAGE_DATA_DIRECTORY directory = data_directory(mapped, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (!directory.VirtualAddress)
        return false;
    for (uint32_t at = directory.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto *descriptor = records_at<IMAGE_IMPORT_DESCRIPTOR>(mapped, at, 1);
        if (!descriptor || !descriptor->Name)
            return false;
        const char *dll_name = image_text(mapped, descriptor->Name);
        if (!dll_name)
            return false;
        FoundDll dll(dll_name);
        if (!dll.image() && names_api_set(dll_name))
            continue;
        if (!dll.image() && !dll.absent()) {
            missing.rule = "dll-missing";
            missing.what = "needs " + shown(dll_name) + ", which cannot be loaded" + refused_with(dll.error());
            return true;
        }
        if (!dll.image()) {
            const bool beside = !folder.empty() &&
                                GetFileAttributesW((folder + L"\\" + wide(dll_name)).c_str()) !=
                                    INVALID_FILE_ATTRIBUTES;
            missing.rule = "dll-missing";
            missing.what = "needs " + shown(dll_name) + ", which is not installed" +
                           (beside ? " (one lies beside the module, where Windows does not look for it)" : "") +
                           refused_with(ERROR_MOD_NOT_FOUND);
            return true;
        }
        // The lookup table names the imports; a file without one names them
        // in the address table, which no one has bound yet.
        uint32_t thunk = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk
                                                        : descriptor->FirstThunk;
        for (;; thunk += sizeof(DWORD)) {
            const DWORD *entry = records_at<DWORD>(mapped, thunk, 1);
            if (!entry || !*entry)
                break;
            Wanted wanted;
            if (*entry & IMAGE_ORDINAL_FLAG32) {
                wanted.ordinal = *entry & 0xFFFF;
            } else {
                const char *name = image_text(mapped, *entry + 2); // after the hint
                if (!name)
                    break;
                wanted.name = name;
            }
            if (unbound(dll.image(), dll_name, wanted, missing))
                return true;
        }
    }
}

bool exported_function_at(const void *code) {
    HMODULE owner = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const wchar_t *>(code), &owner))
        return false;
    const uintptr_t at = reinterpret_cast<uintptr_t>(code) - reinterpret_cast<uintptr_t>(owner);
    const IMAGE_DATA_DIRECTORY directory = data_directory(owner, IMAGE_DIRECTORY_ENTRY_EXPORT);
    const auto *exports = records_at<IMAGE_EXPORT_DIRECTORY>(owner, directory.VirtualAddress, 1);
    if (!directory.VirtualAddress || !exports)
        return false;
    const DWORD *functions = records_at<DWORD>(owner, exports->AddressOfFunctions, exports->NumberOfFunctions);
    for (DWORD i = 0; functions && i < exports->NumberOfFunctions; ++i)
        if (functions[i] == at)
            return true;
    return false;
}

} // namespace bench
