// What each panel's pictures must show, written out from its feature tables,
// and the painted shapes both panels share. One PanelFeatures per module.
#pragma once

#include <stdint.h>

#include <span>

namespace artwork {

// One letter of a label: its glyph and the columns x0..x1 it spans.
struct LetterSpan {
    char glyph;
    int x0, x1;
};

// A mode button: a 32 x 16 footprint at its lamp position, a shadow to the
// right and below, and its label in rows 3-12 of the footprint.
struct Button {
    const char *label;
    int x, y;                       // lamp position, the footprint's top-left pixel
    int lit_id;                     // the lit picture drawn there
    uint8_t edge;                   // index of the light edge
    bool edge_reaches_row_13;       // (0,13) is light edge rather than an edge end
    std::span<const LetterSpan> letters;
};

// The top-left pixel of a shape (for an arrow, the top of its first column).
struct Place {
    int x, y;
};

struct Rect {
    int x, y, width, height;
};

// A rounded readout box, 23 rows tall.
struct ReadoutBox {
    int x, y, width;
};

// Rows y0..y1 of a connector line, painted in columns x0..x1.
struct LineRun {
    int y0, y1, x0, x1;
};

// A run of one index in a stored pixel row.
struct StoredRun {
    int x0, x1;
    uint8_t index;
};

struct PictureFormat {
    int width, height;
    int row_bytes;                  // stored row length
    int size_image;                 // biSizeImage
    int pels_per_metre;             // biXPelsPerMeter and biYPelsPerMeter
    int body_size;                  // the resource's size
};

struct PanelFeatures {
    const char *module;
    PictureFormat background;       // resource 100
    std::span<const Button> buttons;
    std::span<const ReadoutBox> boxes;
    std::span<const Place> ribbed_bars;   // top-left pixels
    std::span<const Place> minus_marks;
    std::span<const Place> plus_marks;
    std::span<const Place> arrows;        // top of each arrow's first column
    std::span<const LineRun> connector_lines;
    const char *ground_label;                // a label painted on the ground, or null
    std::span<const LetterSpan> ground_letters;  // its letters
    int ground_letters_y;                    // their top row
    std::span<const Rect> readouts;          // the readout rectangles over the boxes
    std::span<const StoredRun> first_stored_row;  // the nonzero runs; zero elsewhere
    std::span<const StoredRun> last_stored_row;
    std::span<const uint8_t> unused_colours;     // shared palette entries this panel never paints
};

// The panels, and the one for a module name (null if unknown).
std::span<const PanelFeatures *const> all_panel_features();
const PanelFeatures *find_panel_features(const char *module);

// Shared by every picture of every module.
inline constexpr int background_id = 100;   // the background's resource id
inline constexpr int glyph_rows = 10;
inline constexpr int letter_row = 3;     // first letter row in a footprint
inline constexpr int footprint_width = 32, footprint_height = 16;
inline constexpr int bar_width = 37, bar_height = 12;
inline constexpr int box_height = 23;
extern const PictureFormat lit_format;

struct PaletteEntry {
    uint8_t index, red, green, blue;
};
// The colour-table entries that the pictures paint with.
extern const std::span<const PaletteEntry> used_palette;

// One rib of the ribbed bar: its columns and its two greys.
struct Rib {
    int x0, x1;                     // from the bar's left edge
    uint8_t upper, lower;           // rows 2-3, rows 4-9
};
extern const std::span<const Rib> bar_ribs;

} // namespace artwork
