// The labels' letters: each fills exactly its columns and its ten rows, and
// one glyph has the same pixels wherever either module paints it.
#include <algorithm>
#include <vector>

#include "artwork.h"
#include "check.h"

namespace {
// place points into an ExpectedBackground's letters, which has to outlive the Glyph.
struct Glyph {
    const LetterPlace *place;
    const char *module;
    std::vector<bool> ink;   // row by row, true where index 38 is painted
};

Glyph read_glyph(const Picture &d, const LetterPlace &l, const char *module) {
    Glyph g{&l, module, {}};
    for (int y = l.y0; y <= l.y1; ++y)
        for (int x = l.x0; x <= l.x1; ++x)
            g.ink.push_back(d.index_at(x, y) == letter_index);
    return g;
}

// Finds the bounding box of the ink and requires it to touch all four sides of the letter's area,
// so a letter one column short or shifted fails.
void check_extent(const char *module, const Glyph &g) {
    const LetterPlace &l = *g.place;
    int width = l.x1 - l.x0 + 1;
    // The bounds start inside out, so the first ink pixel sets all four; a letter with no ink
    // leaves them so and fails.
    int x0 = width, x1 = -1, y0 = glyph_rows, y1 = -1;
    for (int i = 0; i < int(g.ink.size()); ++i)
        if (g.ink[i]) {
            // In a letter 7 columns wide, entry 9 is x 2, y 1.
            int x = i % width, y = i / width;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    check(x0 == 0 && x1 == width - 1 && y0 == 0 && y1 == glyph_rows - 1,
          "%s: letter '%c' of %s: expected ink over x %d-%d, y %d-%d; saw x %d-%d, y %d-%d", module,
          l.glyph, l.label, l.x0, l.x1, l.y0, l.y1, l.x0 + x0, l.x0 + x1, l.y0 + y0, l.y0 + y1);
}

// The places only fit a picture of the expected size; for another size, or an unreadable picture,
// no glyph is added.
void add_glyphs(std::vector<Glyph> &all, const ModuleArt &m, const ExpectedBackground &e) {
    if (!readable(m.background) || m.background.width != e.width ||
        m.background.height != e.height)
        return;
    for (const LetterPlace &l : e.letters)
        all.push_back(read_glyph(m.background, l, m.art->module));
}
} // namespace

void check_letter_shapes(const ModuleArt &m, const ExpectedBackground &expected,
                         const ModuleArt *sibling, const ExpectedBackground *sibling_expected) {
    std::vector<Glyph> all;
    add_glyphs(all, m, expected);
    // This module's glyphs fill the front of the list. Those from own onwards are the sibling's
    // and serve only for comparison.
    size_t own = all.size();
    // sibling_expected is dereferenced here, so the two must be passed together.
    if (sibling)
        add_glyphs(all, *sibling, *sibling_expected);

    for (size_t i = 0; i < own; ++i)
        check_extent(m.art->module, all[i]);
    // Each glyph of this module against every other painting of it, in
    // either module.
    for (size_t i = 0; i < own; ++i) {
        const Glyph &g = all[i];
        const Glyph *differing = nullptr;
        // Whole vectors are compared, so a glyph with another number of columns differs too. The
        // first one found is kept for the message.
        for (const Glyph &h : all)
            if (!differing && &h != &g && h.place->glyph == g.place->glyph && h.ink != g.ink)
                differing = &h;
        check(!differing, "%s: letter '%c' of %s differs from the same letter of %s in %s",
              g.module, g.place->glyph, g.place->label, differing ? differing->place->label : "",
              differing ? differing->module : "");
    }
}
