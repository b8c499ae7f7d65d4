// Reading a saved picture back: a PNG file (as save_picture writes it, or any
// other) decoded by the platform's own decoder into a Picture.
#pragma once

#include <string>

#include "picture.h"

namespace gaugebench {

// The picture in the PNG file; false with why (one of user_files.h's
// wordings, or "PATH: not a picture GDI+ can read").
bool read_picture(const std::string &path, Picture &picture, std::string &why);

} // namespace gaugebench
