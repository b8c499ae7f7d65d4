// A bitmap resource read as the packed device-independent bitmap it holds.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

struct Dib {
    int id = 0;
    DWORD size = 0;                          // the resource body's size
    const BITMAPINFOHEADER *header = nullptr;
    const RGBQUAD *colours = nullptr;        // 256 entries after the header
    const uint8_t *rows = nullptr;           // the first stored row
    int width = 0, height = 0;
    int stride = 0;                          // bytes per stored row

    // True if the body is an 8-bit bottom-up picture whose colour table and
    // rows all lie inside it, so that the accessors below are safe.
    bool pixels_usable() const { return rows != nullptr; }
    // The pixel (x, y), y counted from the top of the picture as displayed.
    uint8_t at(int x, int y) const { return rows[size_t(height - 1 - y) * stride + x]; }
    const uint8_t *stored_row(int n) const { return rows + size_t(n) * stride; }
};

// Finds bitmap `id` in language 1033 and reads it. False, with why, if there is
// no such resource or it is too short to hold a header.
bool load_dib(HMODULE module, int id, Dib &out, std::string &why);
