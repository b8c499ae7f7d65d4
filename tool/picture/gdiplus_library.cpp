/*
 * Finds the GDI+ and OLE entries by name at run time and hands out one table of them. The first
 * call of gdiplus() loads both libraries, fills the table and starts GDI+. Later calls return the
 * pointer kept from then, so a failure is remembered as null and not tried again.
 */
#include "gdiplus_library.h"

namespace gaugebench {

namespace {

// A name the library does not export leaves `entry` null and gives false, which ends the chain of
// lookups in gdiplus().
template <typename Entry> bool find(HMODULE library, const char *name, Entry &entry) {
    entry = reinterpret_cast<Entry>(reinterpret_cast<void *>(GetProcAddress(library, name)));
    return entry != nullptr;
}

} // namespace

const GdiplusEntries *gdiplus() {
    static const GdiplusEntries *loaded = []() -> const GdiplusEntries * {
        static GdiplusEntries g;
        decltype(&Gdiplus::GdiplusStartup) startup = nullptr;
        HMODULE library = LoadLibraryW(L"gdiplus.dll");
        HMODULE ole = LoadLibraryW(L"ole32.dll");
        if (!library || !ole || !find(library, "GdiplusStartup", startup) ||
            !find(library, "GdipCreateBitmapFromScan0", g.bitmap_from_rows) ||
            !find(library, "GdipCreateBitmapFromStream", g.bitmap_from_stream) ||
            !find(library, "GdipGetImageWidth", g.width) ||
            !find(library, "GdipGetImageHeight", g.height) ||
            !find(library, "GdipBitmapLockBits", g.lock_rows) ||
            !find(library, "GdipBitmapUnlockBits", g.unlock_rows) ||
            !find(library, "GdipSaveImageToStream", g.save) ||
            !find(library, "GdipDisposeImage", g.dispose) ||
            !find(ole, "CreateStreamOnHGlobal", g.memory_stream) ||
            !find(ole, "GetHGlobalFromStream", g.stream_memory))
            return nullptr;
        // The token would only serve a shutdown, so it is not kept.
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return startup(&token, &input, nullptr) == Gdiplus::Ok ? &g : nullptr;
    }();
    return loaded;
}

} // namespace gaugebench
