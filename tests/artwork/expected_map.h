// The background a panel's feature tables call for, pixel by pixel. LetterSpan
// shapes are the painter's own, so a letter's area only bounds them: each of
// its pixels is either the letter index 38 or what lies under the letter.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "panel_features.h"

namespace artwork {

inline constexpr uint8_t letter_index = 38;

struct ExpectedPixel {
    uint8_t index;        // the index, or for a letter pixel the index under it
    int16_t letter = -1;  // which LetterPlace the pixel belongs to; -1 for none

    bool allows(uint8_t seen) const { return seen == index || (letter >= 0 && seen == letter_index); }
    std::string describe() const;
};

// One letter where a panel paints it: its glyph fills exactly x0..x1 by y0..y1.
struct LetterPlace {
    char glyph;
    const char *label;    // the label it belongs to, for messages
    int x0, x1, y0, y1;
};

struct ExpectedBackground {
    int width, height;
    std::vector<ExpectedPixel> pixels;   // row by row from the top
    std::vector<LetterPlace> letters;

    const ExpectedPixel &at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

ExpectedBackground expected_background(const PanelFeatures &art);

} // namespace artwork
