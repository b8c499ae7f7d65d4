// The file's name and its PE headers: a 32-bit DLL for the i386 that keeps
// the linker's subsystem version 4.0, so that Windows 95 loads it.
#include <string.h>

#include "check.h"
#include "module_file_checks.h"

void check_file_headers(const ModuleFile &m) {
    const char *base = m.path;
    for (const char *p = m.path; *p; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    check(m.facts.file_name == base, "file name: expected %s, saw %s",
          m.facts.file_name.c_str(), base);

    const IMAGE_FILE_HEADER &fh = m.file.nt().FileHeader;
    const IMAGE_OPTIONAL_HEADER32 &oh = m.file.nt().OptionalHeader;
    check(fh.Machine == IMAGE_FILE_MACHINE_I386, "Machine: expected %#x, saw %#x",
          IMAGE_FILE_MACHINE_I386, fh.Machine);
    check(fh.Characteristics & IMAGE_FILE_DLL, "Characteristics %#x: no IMAGE_FILE_DLL",
          fh.Characteristics);
    check(oh.MajorSubsystemVersion == 4 && oh.MinorSubsystemVersion == 0,
          "subsystem version: expected 4.0, saw %u.%u", oh.MajorSubsystemVersion,
          oh.MinorSubsystemVersion);
}
