// A PNG file that gaugebench wrote, read back through GDI+.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// A PNG file decoded by GDI+: 0x00RRGGBB pixels, rows from the top.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// False with why if GDI+ cannot read the file.
bool read_png(const std::string &path, PngPixels &out, std::string &why);
