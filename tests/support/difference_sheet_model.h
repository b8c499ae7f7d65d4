// What diff's picture of two builds must be, made here from the two builds'
// pictures and mouse areas alone, so that a test can hold the tool's
// picture to it pixel by pixel: on dark grey (0x303030), 6 pixels from the
// edges, three columns 8 pixels apart, each under its caption ("old",
// "new", "difference": Tahoma of 11 pixels without anti-aliasing, light grey
// 0xD0D0D0) with 4 pixels below the captions' line; a column as wide as its
// part or as its caption reaches, whichever is wider. The parts are the old
// picture, the new one and their difference (a pixel that differs pure red,
// one the same in both grey at a ninth of its brightness), each enlarged by
// the scale, with the areas outlined one pixel wide on the edge of their
// enlarged box, clipped to the part: a parent dotted (the pixels whose
// x + y is even), a child solid, parents before children; an area of the
// same box and kind in both builds blue (0x40A0FF), one of the old build only
// magenta (0xFF40FF), one of the new build only green (0x40FF40). The old
// part has the old build's, the new part the new build's, the difference
// all (blue, magenta, then green), where a red pixel stays red.
#pragma once

#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

struct SheetPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t &at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct SheetArea {
    int left, top, right, bottom;  // gauge pixels, inclusive
    bool group;                    // a parent
    bool operator==(const SheetArea &) const = default;
};

namespace sheet_model {

constexpr uint32_t background = 0x303030, caption_colour = 0xD0D0D0, red = 0xFF0000;
constexpr uint32_t in_both = 0x40A0FF, old_only = 0xFF40FF, new_only = 0x40FF40;
constexpr int margin = 6, column_gap = 8, caption_gap = 4;

inline SheetPixels enlarged(const SheetPixels &p, int scale) {
    SheetPixels out{p.width * scale, p.height * scale, {}};
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = p.at(x / scale, y / scale);
    return out;
}

inline void outline(SheetPixels &part, int scale, const std::vector<SheetArea> &areas, uint32_t colour,
                    bool keep_red) {
    for (bool groups : {true, false})
        for (const SheetArea &a : areas) {
            if (a.group != groups)
                continue;
            const int x0 = a.left * scale, x1 = (a.right + 1) * scale - 1;
            const int y0 = a.top * scale, y1 = (a.bottom + 1) * scale - 1;
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                    const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
                    if (!inside || !edge || (a.group && (x + y) % 2) || (keep_red && part.at(x, y) == red))
                        continue;
                    part.at(x, y) = colour;
                }
        }
}

// The caption drawn by itself, in its colour on black, at (0, 0), with room
// to its right.
inline SheetPixels caption(const wchar_t *word) {
    SheetPixels out{80, 20, {}};
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, out.width, -out.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(dc);
        return {};
    }
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    HGDIOBJ old_font = SelectObject(dc, font);
    SetTextColor(dc, RGB(0xD0, 0xD0, 0xD0));
    SetBkMode(dc, TRANSPARENT);
    RECT box = {0, 0, 0, 0};
    DrawTextW(dc, word, -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP | DT_CALCRECT);
    DrawTextW(dc, word, -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
    GdiFlush();
    const uint32_t *drawn = static_cast<const uint32_t *>(bits);
    out.pixels.assign(drawn, drawn + size_t(out.width) * size_t(out.height));
    for (uint32_t &p : out.pixels)
        p &= 0xFFFFFF;
    // Cut to its line's height and to its advance or its last pixel.
    int width = box.right;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (out.at(x, y))
                width = std::max(width, x + 1);
    SheetPixels cut{width, int(box.bottom), {}};
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
            cut.pixels.push_back(out.at(x, y));
    SelectObject(dc, old_font);
    DeleteObject(font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return cut;
}

} // namespace sheet_model

inline SheetPixels expected_sheet(const SheetPixels &old_picture, const std::vector<SheetArea> &old_areas,
                                  const SheetPixels &new_picture, const std::vector<SheetArea> &new_areas,
                                  int scale) {
    using namespace sheet_model;
    SheetPixels difference{std::max(old_picture.width, new_picture.width),
                           std::max(old_picture.height, new_picture.height), {}};
    auto inside = [](const SheetPixels &p, int x, int y) { return x < p.width && y < p.height; };
    for (int y = 0; y < difference.height; ++y)
        for (int x = 0; x < difference.width; ++x) {
            const bool same = inside(old_picture, x, y) && inside(new_picture, x, y) &&
                              old_picture.at(x, y) == new_picture.at(x, y);
            const uint32_t p = same ? old_picture.at(x, y) : 0;
            const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 9;
            difference.pixels.push_back(same ? grey << 16 | grey << 8 | grey : red);
        }
    std::vector<SheetArea> both, only_old, only_new = new_areas;
    for (const SheetArea &a : old_areas) {
        auto found = std::find(only_new.begin(), only_new.end(), a);
        if (found == only_new.end()) {
            only_old.push_back(a);
        } else {
            both.push_back(a);
            only_new.erase(found);
        }
    }
    SheetPixels parts[3] = {enlarged(old_picture, scale), enlarged(new_picture, scale), enlarged(difference, scale)};
    outline(parts[0], scale, both, in_both, false);
    outline(parts[0], scale, only_old, old_only, false);
    outline(parts[1], scale, both, in_both, false);
    outline(parts[1], scale, only_new, new_only, false);
    outline(parts[2], scale, both, in_both, true);
    outline(parts[2], scale, only_old, old_only, true);
    outline(parts[2], scale, only_new, new_only, true);

    const SheetPixels captions[3] = {caption(L"old"), caption(L"new"), caption(L"difference")};
    const int caption_height = std::max({captions[0].height, captions[1].height, captions[2].height});
    const int top = margin + caption_height + caption_gap;
    int lefts[3], width = margin, height = 0;
    for (int i = 0; i < 3; ++i) {
        lefts[i] = width;
        width += std::max(parts[i].width, captions[i].width) + (i < 2 ? column_gap : margin);
        height = std::max(height, parts[i].height);
    }
    SheetPixels sheet{width, top + height + margin, {}};
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), background);
    for (int i = 0; i < 3; ++i) {
        for (int y = 0; y < captions[i].height; ++y)
            for (int x = 0; x < captions[i].width; ++x)
                if (captions[i].at(x, y))
                    sheet.at(lefts[i] + x, margin + y) = captions[i].at(x, y);
        for (int y = 0; y < parts[i].height; ++y)
            for (int x = 0; x < parts[i].width; ++x)
                sheet.at(lefts[i] + x, top + y) = parts[i].at(x, y);
    }
    return sheet;
}

// "" if `seen` is `expected`, else its size or its first pixel that is not.
inline std::string sheet_fault(const SheetPixels &expected, const SheetPixels &seen) {
    char text[120];
    if (seen.width != expected.width || seen.height != expected.height) {
        snprintf(text, sizeof text, "it is %d x %d, expected %d x %d", seen.width, seen.height, expected.width,
                 expected.height);
        return text;
    }
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x)
            if (seen.at(x, y) != expected.at(x, y)) {
                snprintf(text, sizeof text, "pixel (%d, %d) is %06X, expected %06X", x, y, unsigned(seen.at(x, y)),
                         unsigned(expected.at(x, y)));
                return text;
            }
    return "";
}
