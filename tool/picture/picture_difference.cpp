/*
 * Compares two pictures pixel by pixel and lays out a captioned sheet of three parts.
 * difference_sheet() compares the pictures at their own size and only then enlarges them and draws
 * the outlines, so that outlines never count as differences and stay one pixel wide. Captions are
 * measured before the sheet is sized, since a caption can be wider than the part below it.
 */
#include "picture_difference.h"

#include <algorithm>

#include "label_font.h"
#include "picture_canvas.h"

namespace gaugebench {

namespace {

constexpr uint32_t differs_colour = 0x00FF0000;

// Only the upper bounds are tested, so x and y must not be negative; the loops that call this
// start at 0.
bool inside(const Picture &picture, int x, int y) { return x < picture.width && y < picture.height; }

uint32_t shaded(uint32_t pixel, SameShown same) {
    // The shift moves all three channels at once, and the mask drops the two bits that each spills
    // into the next: 0x00FF8040 shifts to 0x003FE010 and is masked to 0x003F2010.
    if (same == SameShown::dimmed)
        return (pixel >> 2) & 0x003F3F3F;
    // The sum is at most 765, so white gives 765 / 3 / 3 = 85, or 0x00555555. Equal channels can
    // never make the pure red of a difference.
    const uint32_t grey = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3 / 3;
    return grey << 16 | grey << 8 | grey;
}

} // namespace

PictureDifference compare_pictures(const Picture &expected, const Picture &seen, SameShown same_shown) {
    PictureDifference d;
    Picture &shown = d.shown;
    shown.width = std::max(expected.width, seen.width);
    shown.height = std::max(expected.height, seen.height);
    shown.pixels.assign(size_t(shown.width) * shown.height, 0);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const bool in_expected = inside(expected, x, y), in_seen = inside(seen, x, y);
            // at() checks no bounds, so both tests must pass before it is called. With widths 3
            // and 5, columns 3 and 4 always differ.
            const bool same = in_expected && in_seen && expected.at(x, y) == seen.at(x, y);
            uint32_t &out = shown.pixels[size_t(y) * shown.width + x];
            if (same) {
                out = shaded(expected.at(x, y), same_shown);
                continue;
            }
            out = differs_colour;
            // The first differing pixel sets the whole box; without this, left and top would stay
            // at their initial 0. Rows are walked downwards, so top is then final and bottom is
            // simply the current row.
            if (d.count++ == 0) {
                d.left = d.right = x;
                d.top = d.bottom = y;
            }
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.bottom = y;
        }
    return d;
}

namespace {

const wchar_t *const sheet_captions[3] = {L"old", L"new", L"difference"};

constexpr UINT caption_format = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP;

// A caption's size in the labels' font: its line's height, and its width
// reaching to its last pixel, which may lie past the text's advance; 0 x 0
// where GDI cannot tell.
SIZE caption_size(const wchar_t *caption) {
    RECT box = {0, 0, 0, 0};
    {
        // DT_CALCRECT works out the box without drawing, so a single pixel's canvas is enough to
        // measure on.
        Canvas measure(1, 1);
        if (!measure.ok())
            return {0, 0};
        LabelFont font(measure.dc());
        DrawTextW(measure.dc(), caption, -1, &box, caption_format | DT_CALCRECT);
    }
    // The caption is drawn again with 16 spare columns to find pixels past the measured box;
    // DT_NOCLIP lets them appear there. White on black makes any non-zero pixel part of the text.
    Canvas ink(box.right + 16, box.bottom);
    if (!ink.ok())
        return {box.right, box.bottom};
    ink.clear();
    {
        LabelFont font(ink.dc());
        SetTextColor(ink.dc(), RGB(255, 255, 255));
        SetBkMode(ink.dc(), TRANSPARENT);
        DrawTextW(ink.dc(), caption, -1, &box, caption_format);
    }
    const Picture drawn = ink.picture();
    // Each hit moves the width out and later rows search from there, leaving the rightmost text
    // column plus one: a box of 20 with a pixel in column 21 gives 22.
    int width = box.right;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = width; x < drawn.width; ++x)
            if (drawn.at(x, y))
                width = x + 1;
    return {width, box.bottom};
}

// The captions drawn at their columns on the sheet's top rows.
void draw_captions(DifferenceSheet &sheet, const SIZE (&sizes)[3]) {
    // The strip is as wide as the sheet and ends where the parts begin. If it cannot be made, the
    // sheet keeps its plain background there.
    Canvas canvas(sheet.picture.width, sheet.parts_top);
    if (!canvas.ok())
        return;
    uint32_t *bits = canvas.bits();
    // The strip replaces the sheet's own rows, so it needs the same background instead of a new
    // surface's black.
    std::fill(bits, bits + size_t(canvas.width()) * size_t(canvas.height()), sheet_background);
    {
        LabelFont font(canvas.dc());
        // The sheet's colours hold red in the high byte but a COLORREF holds it in the low one, so
        // the channels are passed singly.
        SetTextColor(canvas.dc(), RGB(sheet_caption_colour >> 16, (sheet_caption_colour >> 8) & 0xFF,
                                      sheet_caption_colour & 0xFF));
        SetBkMode(canvas.dc(), TRANSPARENT);
        for (int i = 0; i < 3; ++i) {
            RECT box = {sheet.part_left[i], sheet_margin, sheet.part_left[i] + sizes[i].cx,
                        sheet_margin + sizes[i].cy};
            DrawTextW(canvas.dc(), sheet_captions[i], -1, &box, caption_format);
        }
    }
    const Picture strip = canvas.picture();
    // Equal widths let the strip go in as one run from the sheet's first pixel.
    std::copy(strip.pixels.begin(), strip.pixels.end(), sheet.picture.pixels.begin());
}

} // namespace

DifferenceSheet difference_sheet(const BuildPicture &old_build, const BuildPicture &new_build, int scale) {
    const PictureDifference d = compare_pictures(old_build.picture, new_build.picture, SameShown::grey);
    Picture parts[3] = {enlarged(old_build.picture, scale), enlarged(new_build.picture, scale),
                        enlarged(d.shown, scale)};
    const AreasCompared areas = compare_areas(old_build.areas, new_build.areas);
    outline_areas(parts[0], scale, areas.in_both, area_in_both_colour);
    outline_areas(parts[0], scale, areas.old_only, area_old_only_colour);
    outline_areas(parts[1], scale, areas.in_both, area_in_both_colour);
    outline_areas(parts[1], scale, areas.new_only, area_new_only_colour);
    // Red pixels are kept under the outlines; a grey one can never be mistaken for them.
    outline_areas(parts[2], scale, areas.in_both, area_in_both_colour, differs_colour);
    outline_areas(parts[2], scale, areas.old_only, area_old_only_colour, differs_colour);
    outline_areas(parts[2], scale, areas.new_only, area_new_only_colour, differs_colour);

    const SIZE captions[3] = {caption_size(sheet_captions[0]), caption_size(sheet_captions[1]),
                              caption_size(sheet_captions[2])};
    DifferenceSheet sheet;
    const int caption_height = std::max({captions[0].cy, captions[1].cy, captions[2].cy});
    // A caption line of 13 pixels puts the parts at row 6 + 13 + 4 = 23. If no caption could be
    // measured, the gap goes too and they start at row 6.
    sheet.parts_top = sheet_margin + (caption_height ? caption_height + sheet_caption_gap : 0);
    int left = sheet_margin, parts_height = 0;
    for (int i = 0; i < 3; ++i) {
        sheet.part_left[i] = left;
        // Three parts 100 wide with narrower captions start at columns 6, 114 and 222, and the
        // sheet is 222 + 100 + 6 = 328 wide.
        left += std::max(parts[i].width, int(captions[i].cx)) + (i < 2 ? sheet_column_gap : sheet_margin);
        parts_height = std::max(parts_height, parts[i].height);
    }
    Picture &out = sheet.picture;
    out.width = left;
    out.height = sheet.parts_top + parts_height + sheet_margin;
    out.pixels.assign(size_t(out.width) * size_t(out.height), sheet_background);
    // The sheet's pixels must be allocated by now, as the strip is copied over them.
    draw_captions(sheet, captions);
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < parts[i].height; ++y)
            std::copy_n(&parts[i].pixels[size_t(y) * size_t(parts[i].width)], parts[i].width,
                        &out.pixels[size_t(sheet.parts_top + y) * size_t(out.width) + size_t(sheet.part_left[i])]);
    return sheet;
}

} // namespace gaugebench
