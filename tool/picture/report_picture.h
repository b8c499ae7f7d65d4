// The picture that stands where a gauge's picture was when its module
// cannot be shown: the report's words, wrapped, white on dark red.
#pragma once

#include <string>

#include "picture.h"

namespace gaugebench {

inline constexpr uint32_t report_background = 0x00600000;

Picture report_picture(int width, int height, const std::string &report);

} // namespace gaugebench
