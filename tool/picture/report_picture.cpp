/*
 * Makes a picture of one flat colour, and writes wrapped white words over a box filled with that
 * same colour, report_background.
 */
#include "report_picture.h"

#include "wide_text.h"

namespace gaugebench {

Picture report_picture(int width, int height) {
    return {width, height, std::vector<uint32_t>(size_t(width) * height, report_background)};
}

void write_report(HDC dc, const RECT &box, HFONT font, const std::string &report) {
    // The constant is 0x00RRGGBB while a COLORREF keeps red in its lowest byte, so the channels
    // are taken apart: 0x600000 becomes RGB(0x60, 0, 0).
    HBRUSH back = CreateSolidBrush(RGB(report_background >> 16, (report_background >> 8) & 0xFF,
                                       report_background & 0xFF));
    FillRect(dc, &box, back);
    DeleteObject(back);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT text = {box.left + 3, box.top + 2, box.right - 3, box.bottom - 2};
    const std::wstring words = widen(report);
    DrawTextW(dc, words.c_str(), int(words.size()), &text,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, old);
}

} // namespace gaugebench
