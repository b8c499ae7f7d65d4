// Drawing a readout's text as the host shows it.
#pragma once

#include <windows.h>

#include <string>

#include "gauge_frame.h"
#include "readout_fonts.h"

namespace gaugebench {

// Draws `text` in the readout's rectangle with the record's font (from
// `fonts`), colours and text flags, without anti-aliasing. False if the font
// cannot be made.
bool draw_readout_text(HDC dc, ReadoutFonts &fonts, const StringElement &readout,
                       const std::string &text);

} // namespace gaugebench
