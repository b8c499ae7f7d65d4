// Two pictures compared, as a library: the count and box of the pixels that
// differ, for pictures alike, one pixel apart, of other sizes; the picture
// of the difference, each differing pixel red and the others shaded as
// asked; diff's picture of the old, the new and their difference side by
// side under their captions, with the mouse areas of either build outlined
// over them (held to the picture made in difference_sheet_model.h).
#include <stdio.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "difference_sheet_model.h"
#include "picture_difference.h"

using gaugebench::Picture;
using gaugebench::PictureDifference;
using gaugebench::SameShown;

namespace {

// width x height pixels, each its own colour (so that a shift shows).
Picture picture_of(int width, int height, uint32_t seed) {
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        p.pixels.push_back((seed + uint32_t(i) * 0x0B1D2F) & 0xFFFFFF);
    return p;
}

Picture with_pixel(Picture p, int x, int y, uint32_t colour) {
    p.pixels[size_t(y) * p.width + x] = colour;
    return p;
}

// The picture with a column more on its right.
Picture wider(const Picture &p) {
    Picture out{p.width + 1, p.height, {}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            out.pixels.push_back(p.at(x, y));
        out.pixels.push_back(0x123456);
    }
    return out;
}

SheetPixels pixels_of(const Picture &p) { return {p.width, p.height, p.pixels}; }

uint32_t dimmed(uint32_t p) { return (p >> 2) & 0x3F3F3F; }
uint32_t grey(uint32_t p) {
    const uint32_t g = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 9;
    return g << 16 | g << 8 | g;
}

} // namespace

int main() {
    const Picture base = picture_of(6, 4, 0x102030);
    const struct Case {
        const char *what;
        Picture seen;
        long count;
        int left, top, right, bottom;
    } cases[] = {
        {"alike", base, 0, 0, 0, -1, -1},
        {"one pixel", with_pixel(base, 4, 2, 0xFFFFFF), 1, 4, 2, 4, 2},
        {"two corners", with_pixel(with_pixel(base, 0, 0, 1), 5, 3, 2), 2, 0, 0, 5, 3},
        {"a column wider", wider(base), 4, 6, 0, 6, 3},
        {"a row shorter", Picture{6, 3, std::vector<uint32_t>(base.pixels.begin(), base.pixels.end() - 6)}, 6,
         0, 3, 5, 3},
    };
    for (const Case &c : cases) {
        for (SameShown same : {SameShown::dimmed, SameShown::grey}) {
            const PictureDifference d = gaugebench::compare_pictures(base, c.seen, same);
            const int width = std::max(base.width, c.seen.width), height = std::max(base.height, c.seen.height);
            long count = 0;
            std::string fault;
            if (d.shown.width != width || d.shown.height != height)
                fault = "the picture is " + std::to_string(d.shown.width) + " x " + std::to_string(d.shown.height);
            for (int y = 0; fault.empty() && y < height; ++y)
                for (int x = 0; fault.empty() && x < width; ++x) {
                    const bool in_both = x < base.width && y < base.height && x < c.seen.width && y < c.seen.height;
                    const bool same_pixel = in_both && base.at(x, y) == c.seen.at(x, y);
                    count += !same_pixel;
                    const uint32_t want = !same_pixel ? 0xFF0000
                                          : same == SameShown::dimmed ? dimmed(base.at(x, y))
                                                                      : grey(base.at(x, y));
                    if (d.shown.at(x, y) != want)
                        fault = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                                std::to_string(d.shown.at(x, y)) + ", expected " + std::to_string(want);
                }
            check(fault.empty(), "%s: %s", c.what, fault.c_str());
            check(d.count == c.count && count == c.count, "%s: %ld differ, expected %ld", c.what, d.count,
                  c.count);
            check(d.left == c.left && d.top == c.top && d.right == c.right && d.bottom == c.bottom,
                  "%s: box %d %d %d %d, expected %d %d %d %d", c.what, d.left, d.top, d.right, d.bottom, c.left,
                  c.top, c.right, c.bottom);
        }
        // diff's picture of the two, without areas, as it is and enlarged.
        for (int scale : {1, 3}) {
            const gaugebench::DifferenceSheet sheet = gaugebench::difference_sheet({base, {}}, {c.seen, {}}, scale);
            const SheetPixels expected = expected_sheet(pixels_of(base), {}, pixels_of(c.seen), {}, scale);
            const std::string fault = sheet_fault(expected, pixels_of(sheet.picture));
            check(fault.empty(), "%s: diff's picture at scale %d: %s", c.what, scale, fault.c_str());
        }
    }

    // The captions the pictures are held to are words, not empty.
    for (const wchar_t *word : {L"old", L"new", L"difference"}) {
        const SheetPixels caption = sheet_model::caption(word);
        const long inked = long(std::count(caption.pixels.begin(), caption.pixels.end(), sheet_model::caption_colour));
        check(caption.height >= 8 && inked >= 10 * long(wcslen(word)) / 2, "the caption %ls: %d x %d, %ld pixels",
              word, caption.width, caption.height, inked);
    }

    // The mouse areas over diff's picture: old build, new build.
    const Picture changed = with_pixel(base, 4, 2, 0xFFFFFF);
    const struct AreaCase {
        const char *what;
        std::vector<SheetArea> old_areas, new_areas;
        int scale;
    } area_cases[] = {
        {"an area in both", {{1, 1, 3, 2, false}}, {{1, 1, 3, 2, false}}, 3},
        {"an area moved", {{0, 0, 2, 1, false}}, {{1, 0, 3, 1, false}}, 3},
        {"an area narrowed in its group", {{0, 0, 5, 3, true}, {0, 0, 5, 3, false}},
         {{0, 0, 5, 3, true}, {0, 0, 2, 3, false}}, 2},
        {"a group that became a child", {{1, 0, 4, 3, true}}, {{1, 0, 4, 3, false}}, 2},
        {"an area reaching outside the gauge", {{4, 2, 9, 7, false}}, {{-2, -1, 1, 0, true}}, 3},
        {"areas over the pixel that differs", {{4, 2, 5, 3, false}, {0, 2, 4, 2, true}},
         {{2, 1, 4, 2, false}, {0, 2, 4, 2, true}}, 1},
        {"the same box twice in the old build", {{1, 1, 3, 2, false}, {1, 1, 3, 2, false}},
         {{1, 1, 3, 2, false}}, 3},
    };
    for (const AreaCase &c : area_cases) {
        auto outlined = [](const std::vector<SheetArea> &areas) {
            std::vector<gaugebench::OutlinedArea> out;
            for (const SheetArea &a : areas)
                out.push_back({a.left, a.top, a.right, a.bottom, a.group});
            return out;
        };
        const gaugebench::DifferenceSheet sheet =
            gaugebench::difference_sheet({base, outlined(c.old_areas)}, {changed, outlined(c.new_areas)}, c.scale);
        const std::string fault = sheet_fault(
            expected_sheet(pixels_of(base), c.old_areas, pixels_of(changed), c.new_areas, c.scale),
            pixels_of(sheet.picture));
        check(fault.empty(), "%s: diff's picture: %s", c.what, fault.c_str());
    }
    return check_summary("picture_difference_test");
}
