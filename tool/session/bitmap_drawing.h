// Drawing a module's bitmap resources onto a picture being made.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "bitmap_resource.h"

namespace gaugebench {

// The bitmap resources of one module as read, each found and checked the
// first time it is drawn and kept for every later picture: a live gauge draws
// the same few bitmaps at every tick. What it keeps points into the module's
// image, so it must go (or be cleared) before the module is unloaded.
class BitmapCache {
public:
    // Draws bitmap resource `id` of `module` with its top-left corner at
    // (x, y); false with why (naming `owner`) if the resource cannot be read.
    bool draw(HDC dc, HMODULE module, int id, int x, int y, const std::string &owner,
              std::string &why);
    // The size of bitmap resource `id` as drawn; 0 x 0 for one not drawn yet.
    SIZE size_of(int id) const;
    void clear();

private:
    HMODULE module_ = nullptr;
    std::map<int, bench::BitmapResource> read_;
};

} // namespace gaugebench
