// The version block as a Windows program reads it through version.dll: the
// fixed values, the one translation and the five strings.
#include <string.h>

#include <string>
#include <vector>

#include "check.h"
#include "module_file_checks.h"

namespace {
// Reads a module file's version resource through the Windows version functions and compares it
// with values written here, save the product name, which must be the module's name in m.facts.
// check_version_values first loads the whole block into one buffer; the queries then return
// pointers into it, so the buffer has to outlive their use. If loading fails the check ends, while
// a failed query skips only the comparisons that need its result.
struct FixedField {
    const char *name;
    DWORD VS_FIXEDFILEINFO::*field;
    DWORD expected;
};
constexpr FixedField fixed_fields[] = {
    {"dwSignature", &VS_FIXEDFILEINFO::dwSignature, 0xfeef04bd},
    {"dwFileVersionMS", &VS_FIXEDFILEINFO::dwFileVersionMS, 0x00010000},  // 1.0
    {"dwFileVersionLS", &VS_FIXEDFILEINFO::dwFileVersionLS, 0x00000000},  // .0.0
    {"dwProductVersionMS", &VS_FIXEDFILEINFO::dwProductVersionMS, 0x00010000},
    {"dwProductVersionLS", &VS_FIXEDFILEINFO::dwProductVersionLS, 0x00000000},
    {"dwFileFlagsMask", &VS_FIXEDFILEINFO::dwFileFlagsMask, 0x3f},
    {"dwFileFlags", &VS_FIXEDFILEINFO::dwFileFlags, 0},
    {"dwFileOS", &VS_FIXEDFILEINFO::dwFileOS, VOS_DOS_WINDOWS32},
    {"dwFileType", &VS_FIXEDFILEINFO::dwFileType, VFT_APP},
    {"dwFileSubtype", &VS_FIXEDFILEINFO::dwFileSubtype, 0},
};
} // namespace

void check_version_values(const ModuleFile &m) {
    DWORD handle = 0;
    // Windows sets handle to zero and ignores the matching parameter of GetFileVersionInfoA, which
    // is why 0 is passed there.
    DWORD size = GetFileVersionInfoSizeA(m.path, &handle);
    if (!check(size != 0, "GetFileVersionInfoSizeA failed: error %lu", GetLastError()))
        return;
    std::vector<BYTE> block(size);
    if (!check(GetFileVersionInfoA(m.path, 0, size, block.data()),
               "GetFileVersionInfoA failed: error %lu", GetLastError()))
        return;

    void *p = nullptr;
    UINT length = 0;
    // The query "\\" asks for the root block's value. Its length must match before p is read as
    // the structure.
    if (check(VerQueryValueA(block.data(), "\\", &p, &length) && length == sizeof(VS_FIXEDFILEINFO),
              "fixed file info: length %u", length)) {
        const auto *info = static_cast<const VS_FIXEDFILEINFO *>(p);
        for (const FixedField &f : fixed_fields)
            check(info->*f.field == f.expected, "%s: expected %#lx, saw %#lx", f.name, f.expected,
                  info->*f.field);
    }

    // A pair is two WORDs, language then code page, so a second translation would make the length
    // 8 and fail here.
    if (check(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &length) &&
                  length == 4,
              "translation: expected one pair (4 bytes), saw %u bytes", length)) {
        const WORD *pair = static_cast<const WORD *>(p);
        // The same two numbers, written as eight hex digits, name the string table 040904b0
        // queried below.
        check(pair[0] == 0x0409 && pair[1] == 0x04b0,
              "translation: expected 0x0409 0x04b0, saw %#06x %#06x", pair[0], pair[1]);
    }

    // Built inside the function because the product name differs from module to module.
    const struct {
        const char *key;
        const char *expected;
    } strings[] = {
        {"CompanyName", "none"},
        {"FileDescription", "Flight Simulator 98 Gauge"},
        {"FileVersion", "1.0.0"},
        {"ProductName", m.facts.name.c_str()},
        {"ProductVersion", "1.0.0"},
    };
    for (const auto &s : strings) {
        std::string query = std::string("\\StringFileInfo\\040904b0\\") + s.key;
        // Cleared each round so that a failed query cannot leave the previous string's pointer to
        // be compared.
        p = nullptr;
        length = 0;
        bool found = VerQueryValueA(block.data(), query.c_str(), &p, &length) && p;
        // The placeholder is for the message alone; a missing string fails through found, before
        // strcmp is reached.
        const char *seen = found ? static_cast<const char *>(p) : "(not found)";
        check(found && strcmp(seen, s.expected) == 0, "%s: expected \"%s\", saw \"%s\"", s.key,
              s.expected, seen);
    }
}
