#include "readout_text.h"

#include <vector>

namespace gaugebench {

namespace {

// The text flags that draw. Left out: DT_CALCRECT, which only measures, and
// DT_MODIFYSTRING, which writes the shortened text back into the buffer, and
// every bit DrawText does not know. With DT_TABSTOP bits 8 to 15 are the tab
// width, not flags, and stay as they are.
UINT drawing_flags(uint32_t text_flags) {
    const UINT drawing = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK |
                         DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | DT_NOCLIP |
                         DT_EXTERNALLEADING | DT_NOPREFIX | DT_INTERNAL | DT_EDITCONTROL |
                         DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_RTLREADING | DT_WORD_ELLIPSIS |
                         DT_NOFULLWIDTHCHARBREAK | DT_HIDEPREFIX | DT_PREFIXONLY;
    const UINT tab_width = (text_flags & DT_TABSTOP) ? 0xFF00u : 0;
    return UINT(text_flags) & (drawing | tab_width);
}

} // namespace

// The bench's rule for a readout: the rectangle is not filled first, so the
// panel's own painted readout box shows behind the text (back_colour is only
// the GDI background colour, with the background mode transparent); the font's
// cell height is the rectangle's height (CreateFont's positive height), in the
// record's face, weight and character set; the text is drawn in fore_colour
// with text_flags and NONANTIALIASED_QUALITY, so that every text pixel is
// exactly fore_colour, and clipped to the rectangle whatever the flags say, so
// that nothing outside it changes; of the flags, only those that draw. With
// these faces five digits fill a 50-pixel rectangle, so even an overlong
// heading text stays readable.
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
    // A writable copy with room to spare, though no flag that writes into the
    // text reaches DrawText.
    std::vector<char> copy(text.begin(), text.end());
    copy.resize(text.size() + 8, '\0');
    DrawTextA(dc, copy.data(), int(text.size()), &text_box, drawing_flags(readout.text_flags));
    RestoreDC(dc, saved);
    return true;
}

} // namespace gaugebench
