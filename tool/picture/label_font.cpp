/*
 * Selects a font into a DC and undoes that by restoring the saved state, which must come before
 * the font is deleted.
 */
#include "label_font.h"

namespace gaugebench {

LabelFont::LabelFont(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {
    // The negative height asks for the characters' height, not the line cell's.
    font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    if (font_)
        SelectObject(dc_, font_);
}

LabelFont::~LabelFont() {
    RestoreDC(dc_, saved_);
    if (font_)
        DeleteObject(font_);
}

} // namespace gaugebench
