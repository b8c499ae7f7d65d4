#include "readout_fonts.h"

#include <string.h>

namespace gaugebench {

namespace {

// A module that names a new font at every tick must not make the tool
// keep a font for each: past this many, all are made afresh.
constexpr size_t most_fonts_kept = 32;

} // namespace

ReadoutFonts::~ReadoutFonts() { clear(); }

HFONT ReadoutFonts::font_for(const StringElement &readout) {
    // The face as CreateFont reads it: at most LF_FACESIZE - 1 characters.
    const std::string face(readout.font_name, strnlen(readout.font_name, LF_FACESIZE - 1));
    const int height = readout.size.height;
    for (const Made &made : made_)
        if (made.height == height && made.weight == readout.font_weight &&
            made.charset == readout.font_charset && made.face == face)
            return made.font;
    if (made_.size() >= most_fonts_kept)
        clear();
    HFONT font = CreateFontA(height, 0, 0, 0, int(readout.font_weight), FALSE, FALSE, FALSE,
                             BYTE(readout.font_charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             NONANTIALIASED_QUALITY, DEFAULT_PITCH, face.c_str());
    if (font)
        made_.push_back({face, height, readout.font_weight, readout.font_charset, font});
    return font;
}

void ReadoutFonts::clear() {
    for (const Made &made : made_)
        DeleteObject(made.font);
    made_.clear();
}

} // namespace gaugebench
