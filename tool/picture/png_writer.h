// Writing a picture to a file: the one way every command saves what it drew.
#pragma once

#include <string>

#include "picture.h"

namespace gaugebench {

// Writes the picture, each pixel as a scale x scale block, to `path` as PNG
// through the platform's own encoder. False with why.
bool save_picture(const Picture &picture, int scale, const std::string &path, std::string &why);

} // namespace gaugebench
