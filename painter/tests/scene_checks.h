// Pixel queries and the checks both panels' art is held to, each against
// tables written out from the panels' picture tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "canvas.h"
#include "panel_art.h"

// An inclusive pixel box.
struct Box {
    int x_first, x_last, y_first, y_last;
    bool operator==(const Box &) const = default;
};

using Colours = std::set<std::uint8_t>;

int count_pixels(const Canvas &canvas, std::uint8_t index);
Colours colours_in(const Canvas &canvas, Box box);
// The bounds of the pixels of `window` that are not ground, or of those of
// one index; all -1 when there are none.
Box painted_bounds(const Canvas &canvas, Box window);
Box bounds_of_index(const Canvas &canvas, Box window, std::uint8_t index);

// A painted feature: its box, and the colours found inside it.
struct Feature {
    const char *name;
    Box box;
    Colours colours;
};
// Each feature's box is exactly the bounds of what is painted in and just
// around it, with exactly its colours; nothing is painted outside them all.
void check_features(const char *panel, const Canvas &art, const std::vector<Feature> &features);

// A letter of a label, at the columns its label table gives.
struct PlacedLetter {
    char glyph;
    int x_first, x_last, y_first;
};
// Each letter's cell holds exactly its glyph's ink.
void check_letters(const char *panel, const Canvas &art, const std::vector<PlacedLetter> &letters);

// A button's letters; `letters` is their bounding box on the panel.
struct ButtonLabel {
    const char *name;
    int x, y; // footprint
    Box letters;
};
void check_button_labels(const char *panel, const Canvas &art, const std::vector<ButtonLabel> &labels);

// Every corner pixel of each readout's text rectangle lies on its box (index 6).
void check_readouts_on_boxes(const char *panel, const Canvas &art, const std::vector<Box> &rectangles);

// Drawn at its lamp position, each lit picture keeps the footprint's four
// corners and changes every other footprint pixel; its ids are as expected.
void check_lit_pictures(const char *panel, const PanelArt &art, const std::vector<int> &ids);

// The colours of the background and the lit pictures together are exactly
// `used`.
void check_colours_used(const char *panel, const PanelArt &art, const Colours &used);

// What each .bmp file holds after its 14-byte file header.
struct FileShape {
    int width, height;
    std::size_t body_size;
    std::int32_t pels_per_metre;
};
void check_picture_files(const char *panel, const PanelArt &art, FileShape background, FileShape lit);

// The stored row `stored` of a .bmp file holds index 6 over `spans` and
// ground elsewhere (including the fill bytes).
struct Span {
    int first, last;
};
void check_stored_row(const char *panel, const std::vector<std::uint8_t> &file, int stored,
                      const std::vector<Span> &spans);

std::uint32_t read_le32(const std::vector<std::uint8_t> &bytes, std::size_t offset);
std::uint16_t read_le16(const std::vector<std::uint8_t> &bytes, std::size_t offset);
