// GDI+, the platform's own PNG encoder and decoder, loaded the first time a
// picture is saved or read, so that a command that touches no picture file
// never loads it; started once and left running until the process ends.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <gdiplus.h>

namespace gaugebench {

// The few GDI+ entries the picture files need.
struct GdiplusEntries {
    decltype(&Gdiplus::DllExports::GdipCreateBitmapFromScan0) bitmap_from_rows = nullptr;
    decltype(&Gdiplus::DllExports::GdipCreateBitmapFromStream) bitmap_from_stream = nullptr;
    decltype(&Gdiplus::DllExports::GdipGetImageWidth) width = nullptr;
    decltype(&Gdiplus::DllExports::GdipGetImageHeight) height = nullptr;
    decltype(&Gdiplus::DllExports::GdipBitmapLockBits) lock_rows = nullptr;
    decltype(&Gdiplus::DllExports::GdipBitmapUnlockBits) unlock_rows = nullptr;
    decltype(&Gdiplus::DllExports::GdipSaveImageToStream) save = nullptr;
    decltype(&Gdiplus::DllExports::GdipDisposeImage) dispose = nullptr;
    // The memory stream it saves into and reads from, from OLE.
    decltype(&CreateStreamOnHGlobal) memory_stream = nullptr;
    decltype(&GetHGlobalFromStream) stream_memory = nullptr;
};

// Null if GDI+ cannot be loaded or started.
const GdiplusEntries *gdiplus();

} // namespace gaugebench
