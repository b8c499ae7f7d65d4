#include "report_picture.h"

#include <windows.h>

#include "picture_canvas.h"
#include "wide_text.h"

namespace gaugebench {

Picture report_picture(int width, int height, const std::string &report) {
    Canvas canvas(width, height);
    if (!canvas.ok())
        return {};
    HBRUSH back = CreateSolidBrush(RGB(report_background >> 16, (report_background >> 8) & 0xFF,
                                       report_background & 0xFF));
    RECT all = {0, 0, width, height};
    FillRect(canvas.dc(), &all, back);
    DeleteObject(back);
    HFONT font = CreateFontW(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             FIXED_PITCH, L"Courier New");
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetTextColor(canvas.dc(), RGB(255, 255, 255));
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT text = {2, 2, width - 2, height - 2};
    const std::wstring words = widen(report);
    DrawTextW(canvas.dc(), words.c_str(), int(words.size()), &text,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    return canvas.picture();
}

} // namespace gaugebench
