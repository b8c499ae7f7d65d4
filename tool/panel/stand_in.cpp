#include "stand_in.h"

#include "wide_text.h"

namespace gaugebench {

void draw_stand_in(HDC dc, const StandIn &stand_in) {
    const COLORREF colour = RGB(stand_in_colour >> 16, (stand_in_colour >> 8) & 0xFF,
                                stand_in_colour & 0xFF);
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &stand_in.box, brush);
    DeleteObject(brush);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, L"Tahoma");
    const int saved = SaveDC(dc);
    const RECT &box = stand_in.box;
    IntersectClipRect(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    if (font)
        SelectObject(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT text = {box.left + 3, box.top + 2, box.right - 3, box.bottom - 2};
    const std::wstring label = widen(stand_in.name + "\n" + stand_in.why_not);
    DrawTextW(dc, label.c_str(), int(label.size()), &text, DT_LEFT | DT_TOP | DT_NOPREFIX);
    RestoreDC(dc, saved);
    if (font)
        DeleteObject(font);
}

} // namespace gaugebench
