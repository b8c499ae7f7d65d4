// The picture that stands where a gauge's picture was when its module
// cannot be shown: dark red, with the report's words in white, wrapped, at
// the size of the surface they are written on.
#pragma once

#include <windows.h>

#include <string>

#include "picture.h"

namespace gaugebench {

inline constexpr uint32_t report_background = 0x00600000;

// A plain picture of the gauge's size in the report's colour.
Picture report_picture(int width, int height);

// The report's words over `box` of a device context, in `font`.
void write_report(HDC dc, const RECT &box, HFONT font, const std::string &report);

} // namespace gaugebench
