// The bench stands between a module and some of the system functions it
// imports. Once the loader has bound a module's imports, and before its DLL
// entry runs, every slot of the module's import address tables that holds
// one of the functions named here is pointed at the bench's replacement, so
// that the module's calls, its DLL entry's too, reach the replacement; a
// function the module looks up by GetProcAddress is answered the same way.
// A replacement does its own accounting and calls the function as its DLL
// exports it. Only modules that a GaugeHost loads are changed; the program's
// own calls reach the system as they always do.
#pragma once

#include <windows.h>

#include <stddef.h>

#include <string>

namespace bench {

struct ImportReplacement {
    const wchar_t *dll;     // L"user32.dll": a DLL the module imports from
    const char *name;       // "SetTimer": the function as that DLL exports it
    const void *replacement; // the bench's function, of the same type and convention
    const void **original;  // where the bench writes the exported function, before
                            // the first call can reach the replacement
};

// Adds replacements for the modules loaded from now on; the table lives as
// long as the program. A function that two tables replace keeps the first.
void replace_imports(const ImportReplacement *table, size_t count);

// Told of the unload of a module whose imports were replaced.
class ImageObserver {
public:
    // The module's DLL entry has run for the last time; its image is still
    // mapped, and is freed when this returns. Runs under the loader's lock:
    // no DLL may be loaded or freed here.
    virtual void image_unloading(const void *base, size_t size, const std::wstring &file_name) = 0;

protected:
    ~ImageObserver() = default;
};

// One observer more, for every module a GaugeHost loads from now on.
void observe_images(ImageObserver *observer);

// The module file that the next load on this thread maps, by its file name
// (the last part of its path), until expect_no_image(). GaugeHost sets it
// around the load of its module.
void expect_image(const std::wstring &file_name);
void expect_no_image();

} // namespace bench
