/*
 * Compares a painted picture with the artwork expectation in two passes: every pixel against what
 * is allowed there, then each letter's cell against its glyph in the font. A size mismatch ends
 * the comparison at once, since both passes read the two by shared coordinates.
 */
#include "expectation_checks.h"

#include "check.h"
#include "glyphs.h"

void check_against_expectation(const char *what, const painter::Canvas &painted,
                               const artwork::ExpectedBackground &expected) {
    if (!check(painted.width == expected.width && painted.height == expected.height,
               "%s: painted %d x %d, expected %d x %d", what, painted.width, painted.height,
               expected.width, expected.height))
        return;
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < painted.height; ++y)
        for (int x = 0; x < painted.width; ++x)
            if (!expected.at(x, y).allows(painted.at(x, y)) && wrong++ == 0)
                first_x = x, first_y = y;
    // With no mismatch the first position is still (-1, -1), which must not be read, so the
    // arguments fall back to 0 and an empty string.
    check(wrong == 0, "%s: %d pixels differ from the expectation, the first (%d,%d) is %d, expected %s",
          what, wrong, first_x, first_y, wrong ? painted.at(first_x, first_y) : 0,
          wrong ? expected.at(first_x, first_y).describe().c_str() : "");

    for (const artwork::LetterPlace &place : expected.letters) {
        const painter::Glyph &g = painter::glyph(place.glyph);
        if (!check(g.width() == place.x1 - place.x0 + 1 && place.y1 - place.y0 + 1 == painter::glyph_height,
                   "%s letter %c of %s: glyph is %d wide, its place %d", what, place.glyph, place.label,
                   g.width(), place.x1 - place.x0 + 1))
            continue;
        // Counts differences both ways: ink that is missing, and letter-coloured pixels where the
        // glyph is blank.
        int off = 0;
        for (int row = 0; row < painter::glyph_height; ++row)
            for (int column = 0; column < g.width(); ++column)
                off += (painted.at(place.x0 + column, place.y0 + row) == artwork::letter_index) !=
                       g.ink(column, row);
        check(off == 0, "%s letter %c of %s at (%d,%d): %d pixels differ from its glyph", what,
              place.glyph, place.label, place.x0, place.y0, off);
    }
}
