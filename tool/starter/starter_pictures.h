// The starter gauge's two pictures as .bmp files of 8 bits a pixel: the
// background (128 x 64: the AP button, the readout's box, the minus and plus
// marks) and the lamp that lights over the button (32 x 16).
#pragma once

#include <string>

namespace gaugebench {

std::string starter_background_bmp();
std::string starter_lamp_bmp();

} // namespace gaugebench
