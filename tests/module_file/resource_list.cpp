// The resources as Windows lists them: bitmaps under the module's numeric ids
// and the version block under id 1, each in language 1033 alone, and nothing
// else; FindResourceEx finds each of them.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "module_file_checks.h"

namespace {
// Primary language 0x09 with sublanguage 1 shifted left by ten bits: 1024 + 9 = 1033.
constexpr WORD english_us = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD version_ids[] = {1};

// One resource type with its complete set of ids. The span only refers to the ids, so their array
// has to outlive it.
struct ExpectedType {
    LPCSTR type;
    const char *what;
    std::span<const WORD> ids;
};

// A resource type or name as the enumeration hands it over.
struct Key {
    // Tells which of the other two members counts: id if true, text if false.
    bool numeric;
    WORD id;
    std::string text;
};

// Windows passes either a number or a string through the same pointer: a value that fits in 16
// bits is the id itself and must not be read as text. A real string is copied into the Key, which
// therefore does not depend on the pointer after the callback returns.
Key key_of(LPCSTR p) {
    if (IS_INTRESOURCE(p))
        return {true, WORD(reinterpret_cast<ULONG_PTR>(p)), {}};
    return {false, 0, p};
}

std::string describe(const Key &k) {
    char text[16];
    if (k.numeric)
        snprintf(text, sizeof text, "#%u", k.id);
    return k.numeric ? std::string(text) : "\"" + k.text + "\"";
}

std::string join(const std::vector<WORD> &ids) {
    std::string s;
    for (WORD id : ids) {
        // Room for the longest piece, a comma, five digits and the NUL: 7 bytes.
        char text[8];
        snprintf(text, sizeof text, s.empty() ? "%u" : ",%u", id);
        s += text;
    }
    return s.empty() ? "none" : s;
}

// The enumeration callbacks get the address of the caller's vector in the LONG_PTR, so the
// vector's element type must match the cast here. Returning TRUE keeps the enumeration going.
BOOL CALLBACK add_type(HMODULE, LPSTR type, LONG_PTR list) {
    reinterpret_cast<std::vector<Key> *>(list)->push_back(key_of(type));
    return TRUE;
}

BOOL CALLBACK add_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<Key> *>(list)->push_back(key_of(name));
    return TRUE;
}

BOOL CALLBACK add_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<WORD> *>(list)->push_back(language);
    return TRUE;
}

// Compares the ids Windows lists for one type with the expected ones, then looks up each expected
// id by language.
void check_names(HMODULE module, const ExpectedType &t) {
    std::vector<Key> names;
    EnumResourceNamesA(module, t.type, add_name, reinterpret_cast<LONG_PTR>(&names));
    std::vector<WORD> ids;
    for (const Key &k : names)
        if (check(k.numeric, "%s: resource named %s; expected numeric ids only", t.what,
                  describe(k).c_str()))
            ids.push_back(k.id);
    std::sort(ids.begin(), ids.end());
    std::vector<WORD> want(t.ids.begin(), t.ids.end());
    // Equality of the whole lists catches missing, surplus and repeated ids at once. It needs both
    // in ascending order: the listed ids are sorted above, the expected ones arrive sorted.
    check(ids == want, "%s ids: expected %s, saw %s", t.what, join(want).c_str(), join(ids).c_str());

    // Goes by the expected ids, not those listed, so a missing resource is reported here too, with
    // languages "none".
    for (WORD id : t.ids) {
        std::vector<WORD> languages;
        EnumResourceLanguagesA(module, t.type, MAKEINTRESOURCEA(id), add_language,
                               reinterpret_cast<LONG_PTR>(&languages));
        check(languages == std::vector<WORD>{english_us}, "%s %u languages: expected 1033, saw %s",
              t.what, id, join(languages).c_str());
        HRSRC found = FindResourceExA(module, t.type, MAKEINTRESOURCEA(id), english_us);
        check(found != nullptr, "FindResourceExA(%s, %u, 1033) failed: error %lu", t.what, id,
              GetLastError());
    }
}
} // namespace

// Compares the types in both directions: each type listed must be an expected one, and each
// expected one must be listed. The ids are looked into only for types that were found.
void check_resource_directory(const ModuleFile &m) {
    const ExpectedType expected[] = {
        {RT_BITMAP, "RT_BITMAP", m.facts.bitmap_ids},
        {RT_VERSION, "RT_VERSION", version_ids},
    };
    std::vector<Key> types;
    check(EnumResourceTypesA(m.image, add_type, reinterpret_cast<LONG_PTR>(&types)),
          "EnumResourceTypesA failed: error %lu", GetLastError());
    for (const Key &k : types) {
        bool known = std::any_of(std::begin(expected), std::end(expected), [&](const ExpectedType &t) {
            // Predefined types are numbers dressed as pointers, so comparing pointer values
            // compares the ids; a type with a text name never matches.
            return k.numeric && MAKEINTRESOURCEA(k.id) == t.type;
        });
        check(known, "unexpected resource type %s", describe(k).c_str());
    }
    for (const ExpectedType &t : expected) {
        bool listed = std::any_of(types.begin(), types.end(), [&](const Key &k) {
            return k.numeric && MAKEINTRESOURCEA(k.id) == t.type;
        });
        if (check(listed, "resource type %s not listed", t.what))
            check_names(m.image, t);
    }
}
