// The labels' letters: each fills exactly its columns and its ten rows, and
// one glyph has the same pixels wherever any module paints it.
#include <algorithm>
#include <vector>

#include "artwork.h"
#include "check.h"

namespace artwork {

namespace {
struct PaintedLetter {
    const LetterPlace *place;
    const char *module;
    std::vector<bool> ink;   // row by row, true where index 38 is painted
};

PaintedLetter read_glyph(const Picture &d, const LetterPlace &l, const char *module) {
    PaintedLetter g{&l, module, {}};
    for (int y = l.y0; y <= l.y1; ++y)
        for (int x = l.x0; x <= l.x1; ++x)
            g.ink.push_back(d.index_at(x, y) == letter_index);
    return g;
}

void check_extent(const char *module, const PaintedLetter &g) {
    const LetterPlace &l = *g.place;
    int width = l.x1 - l.x0 + 1;
    int x0 = width, x1 = -1, y0 = glyph_rows, y1 = -1;
    for (int i = 0; i < int(g.ink.size()); ++i)
        if (g.ink[i]) {
            int x = i % width, y = i / width;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    check(x0 == 0 && x1 == width - 1 && y0 == 0 && y1 == glyph_rows - 1,
          "%s: letter '%c' of %s: expected ink over x %d-%d, y %d-%d; saw x %d-%d, y %d-%d", module,
          l.glyph, l.label, l.x0, l.x1, l.y0, l.y1, l.x0 + x0, l.x0 + x1, l.y0 + y0, l.y0 + y1);
}

void add_glyphs(std::vector<PaintedLetter> &all, const ModuleArt &m) {
    const ExpectedBackground &e = m.expected;
    if (!readable(m.background) || m.background.width != e.width ||
        m.background.height != e.height)
        return;
    for (const LetterPlace &l : e.letters)
        all.push_back(read_glyph(m.background, l, m.features->module));
}
} // namespace

void check_letter_shapes(const ModuleArt &m, std::span<const ModuleArt> others) {
    std::vector<PaintedLetter> all;
    add_glyphs(all, m);
    size_t own = all.size();
    for (const ModuleArt &other : others)
        add_glyphs(all, other);

    for (size_t i = 0; i < own; ++i)
        check_extent(m.features->module, all[i]);
    // Each glyph of this module against every other painting of it, in
    // any module.
    for (size_t i = 0; i < own; ++i) {
        const PaintedLetter &g = all[i];
        const PaintedLetter *differing = nullptr;
        for (const PaintedLetter &h : all)
            if (!differing && &h != &g && h.place->glyph == g.place->glyph && h.ink != g.ink)
                differing = &h;
        check(!differing, "%s: letter '%c' of %s differs from the same letter of %s in %s",
              g.module, g.place->glyph, g.place->label, differing ? differing->place->label : "",
              differing ? differing->module : "");
    }
}

} // namespace artwork
