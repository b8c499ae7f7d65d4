/*
 * Holds a panel's art to expected tables and records each result through check(). The pixel
 * queries turn a region of the canvas into bounds or a set of colours, and the feature and label
 * checks compare those with their table entries. The lamp and colour checks build the lit pictures
 * again from the background, while the file checks read header fields and rows back out of the
 * written bytes. No state is kept between calls, so the checks may run in any order.
 */
#include "scene_checks.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "bmp_writer.h"
#include "check.h"
#include "glyphs.h"
#include "lit_picture.h"

namespace {
bool inside(Box box, int x, int y) {
    return x >= box.x_first && x <= box.x_last && y >= box.y_first && y <= box.y_last;
}

// The bounds of the pixels inside `window` that pass `wanted`; all -1 when none do.
template <typename Wanted>
Box bounds_of(const Canvas &canvas, Box window, Wanted wanted) {
    Box found{-1, -1, -1, -1};
    bool any = false;
    // The window may reach past the canvas, as it does when check_features widens a box that
    // touches the edge; only the part on the canvas is scanned.
    for (int y = std::max(window.y_first, 0); y <= std::min(window.y_last, canvas.height - 1); ++y)
        for (int x = std::max(window.x_first, 0); x <= std::min(window.x_last, canvas.width - 1); ++x) {
            if (!wanted(canvas.at(x, y)))
                continue;
            // The first match seeds all four bounds, since min against the initial -1 would never
            // move.
            if (!any)
                found = {x, x, y, y};
            any = true;
            found = {std::min(found.x_first, x), std::max(found.x_last, x), std::min(found.y_first, y),
                     std::max(found.y_last, y)};
        }
    return found;
}

std::string describe(Box box) {
    return "x " + std::to_string(box.x_first) + "-" + std::to_string(box.x_last) + ", y " +
           std::to_string(box.y_first) + "-" + std::to_string(box.y_last);
}

std::string describe(const Colours &colours) {
    std::string text = "{";
    for (std::uint8_t index : colours) {
        // Only the opening brace is there before the first index, so 6 and 38 give "{6 38}" and an
        // empty set gives "{}".
        if (text.size() > 1)
            text += ' ';
        text += std::to_string(index);
    }
    return text + '}';
}
} // namespace

int count_pixels(const Canvas &canvas, std::uint8_t index) {
    return static_cast<int>(std::count(canvas.pixels.begin(), canvas.pixels.end(), index));
}

// Scans the box as given, without the clamping of bounds_of, so callers pass boxes that lie on the
// canvas.
Colours colours_in(const Canvas &canvas, Box box) {
    Colours found;
    for (int y = box.y_first; y <= box.y_last; ++y)
        for (int x = box.x_first; x <= box.x_last; ++x)
            found.insert(canvas.at(x, y));
    return found;
}

Box painted_bounds(const Canvas &canvas, Box window) {
    return bounds_of(canvas, window, [](std::uint8_t index) { return index != 0; });
}

Box bounds_of_index(const Canvas &canvas, Box window, std::uint8_t index) {
    return bounds_of(canvas, window, [index](std::uint8_t found) { return found == index; });
}

void check_features(const char *panel, const Canvas &art, const std::vector<Feature> &features) {
    for (const Feature &feature : features) {
        // One pixel wider on each side, so that paint spilling over the box enlarges the bounds
        // and a shape that falls short shrinks them. This needs at least one ground pixel between
        // neighbouring features: a box ending at x 64 is searched up to x 65, and the next may
        // start at 66 at the earliest.
        const Box around{feature.box.x_first - 1, feature.box.x_last + 1, feature.box.y_first - 1,
                         feature.box.y_last + 1};
        const Box painted = painted_bounds(art, around);
        check(painted == feature.box, "%s %s: painted over %s, expected %s", panel, feature.name,
              describe(painted).c_str(), describe(feature.box).c_str());
        // An exact match: a colour missing from the box fails as much as an extra one, and ground
        // counts as a colour.
        const Colours colours = colours_in(art, feature.box);
        check(colours == feature.colours, "%s %s: colours %s, expected %s", panel, feature.name,
              describe(colours).c_str(), describe(feature.colours).c_str());
    }

    // The coordinates stay -1 when there is no stray. The count goes up in the last operand of the
    // condition, which is reached only for a painted pixel outside every box, and the first such
    // pixel in row order is kept for the message.
    int strays = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (art.at(x, y) != 0 &&
                std::none_of(features.begin(), features.end(),
                             [&](const Feature &feature) { return inside(feature.box, x, y); }) &&
                strays++ == 0) {
                first_x = x;
                first_y = y;
            }
    check(strays == 0, "%s: %d pixels painted outside every feature, the first at (%d, %d)", panel, strays,
          first_x, first_y);
}

void check_letters(const char *panel, const Canvas &art, const std::vector<PlacedLetter> &letters) {
    for (const PlacedLetter &letter : letters) {
        const Glyph &g = glyph(letter.glyph);
        // Both columns are inclusive, hence the + 1: 13-21 needs a glyph 9 wide. The comparison
        // below goes by the glyph's own width, even when this check fails.
        check(g.width() == letter.x_last - letter.x_first + 1, "%s letter %c at x %d-%d: glyph is %d wide", panel,
              letter.glyph, letter.x_first, letter.x_last, g.width());
        int wrong = 0;
        // A pixel is wrong when ink is missing or when index 38 stands where the glyph has none.
        // Other indices count as no ink, whatever they are.
        for (int row = 0; row < glyph_height; ++row)
            for (int column = 0; column < g.width(); ++column)
                wrong += (art.at(letter.x_first + column, letter.y_first + row) == 38) != g.ink(column, row);
        check(wrong == 0, "%s letter %c at (%d, %d): %d pixels differ from its glyph", panel, letter.glyph,
              letter.x_first, letter.y_first, wrong);
    }
}

// Complements check_letters, which looks only inside the letters' cells: index 38 elsewhere in the
// button's interior widens the bounds found here.
void check_button_labels(const char *panel, const Canvas &art, const std::vector<ButtonLabel> &labels) {
    for (const ButtonLabel &label : labels) {
        // Inside the edge, highlight and shadow only letters are index 38.
        const Box interior{label.x + 2, label.x + 30, label.y + 2, label.y + 14};
        const Box letters = bounds_of_index(art, interior, 38);
        check(letters == label.letters, "%s label %s: letters over %s, expected %s", panel, label.name,
              describe(letters).c_str(), describe(label.letters).c_str());
    }
}

void check_readouts_on_boxes(const char *panel, const Canvas &art, const std::vector<Box> &rectangles) {
    // Corners are inclusive pixels of the rectangle; the pixels between them are not read here.
    for (const Box r : rectangles)
        for (const auto &[x, y] : {std::pair{r.x_first, r.y_first}, std::pair{r.x_last, r.y_first},
                                  std::pair{r.x_first, r.y_last}, std::pair{r.x_last, r.y_last}})
            check(art.at(x, y) == 6, "%s readout rectangle %s: corner (%d, %d) is index %d", panel,
                  describe(r).c_str(), x, y, art.at(x, y));
}

void check_lit_pictures(const char *panel, const PanelArt &art, const std::vector<int> &ids) {
    // Compared as a sequence, so the order of the lamps matters as well as their ids.
    std::vector<int> lamp_ids;
    for (const Lamp &lamp : art.lamps)
        lamp_ids.push_back(lamp.picture_id);
    check(lamp_ids == ids, "%s: %zu lit pictures, ids not as expected", panel, lamp_ids.size());

    // Background index to lit index. Only 0 and 9 map to themselves, so together with the demand
    // that every pixel but the corners changes, they can occur in a footprint only at its corners.
    const std::map<std::uint8_t, std::uint8_t> lit_of = {{16, 242}, {39, 242}, {38, 19}, {37, 19},
                                                         {32, 19},  {0, 0},    {9, 9}};
    for (const Lamp &lamp : art.lamps) {
        const Canvas lit = make_lit_picture(art.background, lamp.x, lamp.y);
        check(lit.width == 32 && lit.height == 16, "%s lit %d: %d x %d", panel, lamp.picture_id, lit.width,
              lit.height);
        // Three separate counts, because a picture could follow the colour table and still leave
        // an inner pixel unchanged.
        int kept_corners = 0, changed = 0, against_rule = 0;
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 32; ++u) {
                const std::uint8_t painted = art.background.at(lamp.x + u, lamp.y + v);
                const bool corner = (u == 0 || u == 31) && (v == 0 || v == 15);
                kept_corners += corner && lit.at(u, v) == painted;
                changed += !corner && lit.at(u, v) != painted;
                const auto rule = lit_of.find(painted);
                // An index missing from the table counts as wrong; testing for end() first keeps
                // the iterator from being read in that case.
                against_rule += rule == lit_of.end() || rule->second != lit.at(u, v);
            }
        check(kept_corners == 4, "%s lit %d: %d of 4 corners kept", panel, lamp.picture_id, kept_corners);
        // 32 * 16 = 512 pixels less the 4 corners gives 508.
        check(changed == 32 * 16 - 4, "%s lit %d: %d of 508 inner pixels changed", panel, lamp.picture_id, changed);
        check(against_rule == 0, "%s lit %d: %d pixels against the colour change", panel, lamp.picture_id,
              against_rule);
    }
}

void check_colours_used(const char *panel, const PanelArt &art, const Colours &used) {
    // The set drops repeats, so what is left is each index that occurs at least once.
    Colours found(art.background.pixels.begin(), art.background.pixels.end());
    for (const Lamp &lamp : art.lamps) {
        const Canvas lit = make_lit_picture(art.background, lamp.x, lamp.y);
        found.insert(lit.pixels.begin(), lit.pixels.end());
    }
    check(found == used, "%s: colours used %s, expected %s", panel, describe(found).c_str(),
          describe(used).c_str());
}

void check_picture_files(const char *panel, const PanelArt &art, FileShape background, FileShape lit) {
    const std::vector<PictureFile> files = picture_files(art);
    check(files.size() == art.lamps.size() + 1, "%s: %zu files", panel, files.size());
    // The second bound keeps lamps[i - 1] in range when there are more files than expected. File 0
    // is the background, and file i belongs to lamp i - 1.
    for (std::size_t i = 0; i < files.size() && i <= art.lamps.size(); ++i) {
        const PictureFile &file = files[i];
        const FileShape shape = i == 0 ? background : lit;
        const std::string name =
            i == 0 ? "background.bmp" : "lit_" + std::to_string(art.lamps[i - 1].picture_id) + ".bmp";
        check(file.name == name, "%s file %zu: named %s, expected %s", panel, i, file.name.c_str(), name.c_str());
        // The size is settled first and the file skipped when it is wrong, because the reads below
        // throw on a file too short to hold the fields.
        if (file.bytes.size() != 14 + shape.body_size) {
            check(false, "%s %s: %zu bytes, expected %zu", panel, name.c_str(), file.bytes.size(),
                  14 + shape.body_size);
            continue;
        }
        // Offsets count from the start of the file, so they include the 14-byte file header: width
        // is at 18 and height at 22.
        check(read_le32(file.bytes, 18) == static_cast<std::uint32_t>(shape.width) &&
                  read_le32(file.bytes, 22) == static_cast<std::uint32_t>(shape.height),
              "%s %s: %u x %u", panel, name.c_str(), read_le32(file.bytes, 18), read_le32(file.bytes, 22));
        // What remains of the body after 1064 bytes is the pixel data: 26344 - 1064 = 25280, or 79
        // rows of 320 bytes.
        check(read_le32(file.bytes, 34) == shape.body_size - 1064, "%s %s: biSizeImage %u", panel, name.c_str(),
              read_le32(file.bytes, 34));
        check(read_le32(file.bytes, 38) == static_cast<std::uint32_t>(shape.pels_per_metre) &&
                  read_le32(file.bytes, 42) == static_cast<std::uint32_t>(shape.pels_per_metre),
              "%s %s: %u x %u pixels per metre", panel, name.c_str(), read_le32(file.bytes, 38),
              read_le32(file.bytes, 42));
    }
}

void check_stored_row(const char *panel, const std::vector<std::uint8_t> &file, int stored,
                      const std::vector<Span> &spans) {
    // Row length and data start both come from the file itself, the width at offset 18 and the
    // pixel offset at 10. The length includes the fill bytes, so 319 pixels make a row of 320.
    const int row_length = stored_row_length(static_cast<int>(read_le32(file, 18)));
    const std::size_t start = read_le32(file, 10) + static_cast<std::size_t>(stored) * row_length;
    int wrong = 0;
    for (int i = 0; i < row_length; ++i) {
        const bool in_span =
            std::any_of(spans.begin(), spans.end(), [&](Span span) { return i >= span.first && i <= span.last; });
        // The loop runs over the fill bytes too, and as no span is meant to reach them they must
        // be 0.
        wrong += file.at(start + i) != (in_span ? 6 : 0);
    }
    check(wrong == 0, "%s stored row %d: %d bytes differ", panel, stored, wrong);
}

// The first three bytes fit an int after their shifts; the fourth is converted to unsigned first,
// since a value of 0x80 or more shifted by 24 would overflow.
std::uint32_t read_le32(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
    return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

std::uint16_t read_le16(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
