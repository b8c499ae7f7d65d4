// Drawing a module's bitmap resource onto a picture being made.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

// Draws bitmap resource `id` of `module` with its top-left corner at (x, y);
// false with why (naming `owner`) if the resource cannot be read.
bool draw_bitmap_resource(HDC dc, HMODULE module, int id, int x, int y, const std::string &owner,
                          std::string &why);

} // namespace gaugebench
