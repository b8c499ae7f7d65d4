// The tool's reader of a module file's headers, as a library: one of our
// modules cut short at each of its parts, or with a signature spoilt, read
// to the verdict and the part named. Usage: module_layout_test <module>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <string>

#include "check.h"
#include "module_layout.h"

using gaugebench::ModuleLayout;

namespace {

// Lets the reader work on bytes in memory, so a cut or spoilt module needs no file of its own.
ModuleLayout layout_of(const std::string &bytes, bool signatures_only) {
    return gaugebench::read_module_layout(
        [&](uint64_t offset, void *out, size_t size) {
            // A read reaching past the end fails whole and copies nothing; one ending exactly at
            // the last byte succeeds. With 32 bytes held, asking for the 64-byte first header at
            // offset 0 fails.
            if (offset + size > bytes.size())
                return false;
            memcpy(out, bytes.data() + offset, size);
            return true;
        },
        signatures_only);
}

// Any verdict besides the first two reads as "ends early", so a new one needs its own branch here.
const char *verdict_name(ModuleLayout::Verdict v) {
    return v == ModuleLayout::whole ? "whole" : v == ModuleLayout::not_module ? "not a module" : "ends early";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: module_layout_test <module>\n");
        return 2;
    }
    // Binary mode matters: on Windows a text stream would turn CR LF into LF and stop at a 0x1A
    // byte, shifting every offset used below.
    std::ifstream in(argv[1], std::ios::binary);
    const std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields an empty string and stops here, before the header is
    // read from it.
    if (!check(module.size() > 1024, "%s cannot be read", argv[1]))
        return check_summary("module_layout_test");
    uint32_t nt_at = 0;
    memcpy(&nt_at, module.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), 4);
    // Flips one bit in a copy and leaves the module as it was: 'M' becomes 'm', 'P' becomes 'p'.
    auto spoilt = [&](size_t at) {
        std::string bytes = module;
        bytes[at] ^= 0x20;
        return bytes;
    };
    // Expected as the end of the last section, so the module passed in must hold nothing behind
    // its sections' data. It must also be a 32-bit one, as the cuts are measured with
    // IMAGE_NT_HEADERS32.
    const uint64_t whole_size = module.size();
    const struct Case {
        const char *what;
        std::string bytes;
        // When set, four bytes at nt_at are enough: a cut at nt_at + 4 is whole, and one at nt_at
        // + 3 ends early.
        bool signatures_only;
        // A wrong signature outranks missing bytes: the 19-byte text is not a module although it
        // is shorter than the first header, while the text starting with MZ ends early.
        ModuleLayout::Verdict verdict;
        const char *part;      // with ends_early
        uint64_t part_end;     // with ends_early; 0: any
    } cases[] = {
        {"empty", "", false, ModuleLayout::ends_early, "its first header", sizeof(IMAGE_DOS_HEADER)},
        {"half the first header", module.substr(0, 32), true, ModuleLayout::ends_early, "its first header",
         sizeof(IMAGE_DOS_HEADER)},
        {"no MZ", spoilt(0), false, ModuleLayout::not_module, "", 0},
        {"a text of 19 bytes", "nothing but a text\n", false, ModuleLayout::not_module, "", 0},
        {"MZ and a text", "MZ, then a text", false, ModuleLayout::ends_early, "its first header",
         sizeof(IMAGE_DOS_HEADER)},
        {"no PE, the PE header cut short", spoilt(nt_at).substr(0, nt_at + 10), false, ModuleLayout::not_module,
         "", 0},
        {"no PE", spoilt(nt_at), false, ModuleLayout::not_module, "", 0},
        {"no PE, signatures only", spoilt(nt_at), true, ModuleLayout::not_module, "", 0},
        {"cut in the PE header", module.substr(0, nt_at + 10), false, ModuleLayout::ends_early, "its PE header",
         nt_at + sizeof(IMAGE_NT_HEADERS32)},
        {"cut after the PE signature, signatures only", module.substr(0, nt_at + 4), true, ModuleLayout::whole,
         "", 0},
        {"cut in the PE signature", module.substr(0, nt_at + 3), true, ModuleLayout::ends_early, "its PE header",
         nt_at + 4},
        {"cut in the section table", module.substr(0, nt_at + sizeof(IMAGE_NT_HEADERS32) + 8), false,
         ModuleLayout::ends_early, "its section table", 0},
        {"cut in the last section", module.substr(0, module.size() - 1), false, ModuleLayout::ends_early,
         "its section", whole_size},
        {"whole", module, false, ModuleLayout::whole, "", 0},
        {"whole, signatures only", module, true, ModuleLayout::whole, "", 0},
    };
    for (const Case &c : cases) {
        const ModuleLayout seen = layout_of(c.bytes, c.signatures_only);
        check(seen.verdict == c.verdict, "%s: %s, expected %s", c.what, verdict_name(seen.verdict),
              verdict_name(c.verdict));
        if (c.verdict != ModuleLayout::ends_early)
            continue;
        check(strcmp(seen.part, c.part) == 0 && (c.part_end == 0 || seen.part_end == c.part_end),
              "%s: ends in \"%s\" at byte %llu, expected \"%s\" at %llu", c.what, seen.part,
              static_cast<unsigned long long>(seen.part_end), c.part, static_cast<unsigned long long>(c.part_end));
        // The end named is where the part would have ended, so it must lie past the bytes given:
        // 64 for the 32-byte cut.
        check(seen.part_end > c.bytes.size(), "%s: the part named ends at byte %llu, within the %lu bytes",
              c.what, static_cast<unsigned long long>(seen.part_end), static_cast<unsigned long>(c.bytes.size()));
        // A section's name is expected exactly when the part is "its section", and must be empty
        // for the headers and the section table.
        check((strcmp(c.part, "its section") == 0) == !seen.section.empty(), "%s: section named \"%s\"", c.what,
              seen.section.c_str());
    }
    return check_summary("module_layout_test");
}
