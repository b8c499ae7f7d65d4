// The one pixel font of every label on both panels. A glyph is ten rows
// tall; its upright strokes and the slanted strokes of A, V and Y are two
// pixels wide, horizontal strokes one pixel tall, and the slash and the inner
// strokes of M and N one pixel wide.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "canvas.h"

namespace painter {

inline constexpr int glyph_height = 10;

struct Glyph {
    char name;
    std::array<std::string_view, glyph_height> rows; // '#' ink, '.' clear

    int width() const { return static_cast<int>(rows[0].size()); }
    bool ink(int column, int row) const { return rows[row][column] == '#'; }
};

std::span<const Glyph> glyph_table();

// The glyph of a letter; throws std::invalid_argument if the font lacks it.
const Glyph &glyph(char name);

// One letter of a label, `offset` columns right of the label's left edge.
struct Letter {
    char glyph;
    int offset;
};
using Label = std::initializer_list<Letter>;

// Paints the letters in index 38 with their top row at y; clear glyph
// pixels leave what lies beneath.
void paint_label(Canvas &canvas, int x, int y, Label label);

} // namespace painter
