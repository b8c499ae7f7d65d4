#include "readout_text.h"

namespace gaugebench {

// The bench's rule for a readout: the rectangle is not filled first, so the
// panel's own painted readout box shows behind the text (back_colour is only
// the GDI background colour, with the background mode transparent); the font's
// cell height is the rectangle's height (CreateFont's positive height), in the
// record's face, weight and character set; the text is drawn in fore_colour
// with text_flags and NONANTIALIASED_QUALITY, so that every text pixel is
// exactly fore_colour, and clipped to the rectangle whatever the flags say, so
// that nothing outside it changes. With these faces five digits fill a 50-pixel
// rectangle, so even an overlong heading text stays readable.
bool draw_readout_text(HDC dc, ReadoutFonts &fonts, const StringElement &readout,
                       const std::string &text) {
    const RECT box = {readout.header.position.x, readout.header.position.y,
                      readout.header.position.x + readout.size.width,
                      readout.header.position.y + readout.size.height};
    HFONT font = fonts.font_for(readout);
    if (!font)
        return false;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, font);
    SetTextColor(dc, readout.fore_colour);
    SetBkColor(dc, readout.back_colour);
    SetBkMode(dc, TRANSPARENT);
    RECT text_box = box;
    DrawTextA(dc, text.c_str(), int(text.size()), &text_box, readout.text_flags);
    RestoreDC(dc, saved);
    return true;
}

} // namespace gaugebench
