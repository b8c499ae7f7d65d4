// The headers at the start of a Windows module file, read in the order the
// loader reads them: the first (MS-DOS) header and its "MZ", the PE header
// where its e_lfanew leads and the "PE\0\0" that starts it, the section
// table, the headers' extent and each section's bytes. The one reader of a
// module file's headers; the bench reads those of a mapped module.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>

namespace gaugebench {

// Reads `size` bytes at `offset` of the file; false when the file ends
// before their end.
using FileBytesReader = std::function<bool(uint64_t offset, void *out, size_t size)>;

struct ModuleLayout {
    enum Verdict { whole, not_module, ends_early } verdict = whole;
    const char *part = "";  // ends_early: the part the file ends within ("its PE header")
    std::string section;    // ... when that part is a section: its name
    uint64_t part_end = 0;  // the byte that part runs to
};

// The layout as far as the first thing that is wrong. `signatures_only`
// stops after the PE signature, which it reads alone (whole: the file starts
// as a module does).
ModuleLayout read_module_layout(const FileBytesReader &read, bool signatures_only);

} // namespace gaugebench
