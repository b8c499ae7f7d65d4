// The fonts readouts are drawn in, made once and kept: a live gauge draws
// every readout at every tick, and making a font each time costs more than
// drawing its text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gauge_frame.h"

namespace gaugebench {

class ReadoutFonts {
public:
    ReadoutFonts() = default;
    ~ReadoutFonts();
    ReadoutFonts(const ReadoutFonts &) = delete;
    ReadoutFonts &operator=(const ReadoutFonts &) = delete;

    // The font of a readout as its record names it: its face, weight and
    // character set, with a cell height equal to its rectangle's height, not
    // anti-aliased. Made the first time a record asks for it, then the same
    // one for every record that asks for the same; null if it cannot be made.
    HFONT font_for(const StringElement &readout);
    // Deletes every font made.
    void clear();

private:
    struct Made {
        std::string face;
        int height;
        uint32_t weight, charset;
        HFONT font;
    };
    std::vector<Made> made_;
};

} // namespace gaugebench
