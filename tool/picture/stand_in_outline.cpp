/*
 * Measures and draws a label inside a one-pixel outline. outlined_label_box works out a box that
 * draw_outlined_label can fill; both use the same font, format and margins, so these must change
 * together or a measured label no longer fits its box.
 */
#include "stand_in_outline.h"

#include "label_font.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// The label's place inside the outline.
constexpr int margin_x = 3, margin_y = 2;

COLORREF outline_colour() {
    return RGB(stand_in_colour >> 16, (stand_in_colour >> 8) & 0xFF, stand_in_colour & 0xFF);
}

// Without DT_WORDBREAK a line ends just where the label itself has a line break.
constexpr UINT label_format = DT_LEFT | DT_TOP | DT_NOPREFIX;

} // namespace

void draw_outlined_label(HDC dc, const RECT &box, const std::string &label) {
    HBRUSH brush = CreateSolidBrush(outline_colour());
    FrameRect(dc, &box, brush);
    DeleteObject(brush);
    LabelFont font(dc);
    IntersectClipRect(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    SetTextColor(dc, outline_colour());
    SetBkMode(dc, TRANSPARENT);
    RECT text = {box.left + margin_x, box.top + margin_y, box.right - margin_x, box.bottom - margin_y};
    const std::wstring words = widen(label);
    DrawTextW(dc, words.c_str(), int(words.size()), &text, label_format);
}

RECT outlined_label_box(HDC dc, int x, int y, const std::string &label) {
    LabelFont font(dc);
    RECT text = {0, 0, 0, 0};
    const std::wstring words = widen(label);
    // DT_CALCRECT measures and draws nothing; from a rectangle at 0, right and bottom come back as
    // the text's size, so 60 x 13 gives a box of 66 x 17.
    DrawTextW(dc, words.c_str(), int(words.size()), &text, label_format | DT_CALCRECT);
    return {x, y, x + text.right + 2 * margin_x, y + text.bottom + 2 * margin_y};
}

} // namespace gaugebench
