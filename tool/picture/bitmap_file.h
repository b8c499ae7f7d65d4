// A .bmp file, as a panel window's background, decoded by Windows's own DIB
// code, so that every bitmap the simulator shows reads the same here: 1, 4
// and 8 bits with a palette, 16, 24 and 32 bits, bottom-up and top-down,
// run-length compressed (RLE4, RLE8), with any of the system's headers.
#pragma once

#include <string>

#include "picture.h"

namespace gaugebench {

// False with why ("PATH: cannot read the file: ...", "PATH: not a bitmap that
// Windows can read").
bool read_bitmap_file(const std::string &path, Picture &out, std::string &why);

} // namespace gaugebench
