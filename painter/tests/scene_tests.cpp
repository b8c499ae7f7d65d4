// Each panel the painter paints, whole, against the artwork expectation of
// its module: the background pixel by pixel, the lamps and their lit
// pictures, the files with their formats and stored rows, the resource lines
// and the colours used.
#include <algorithm>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "check.h"
#include "expectation_checks.h"
#include "lit_picture.h"
#include "lit_rule.h"
#include "painter_tests.h"
#include "palette.h"
#include "pixel_queries.h"
#include "scenes.h"

namespace {
using painter::Canvas;
using painter::PanelArt;

// Lamps and buttons are paired by position, so both lists must be in the same order.
void check_lamps(const char *module, const PanelArt &art, const artwork::PanelFeatures &features) {
    // The result of check() also serves as the guard: with unequal counts, the loop below could
    // index past the end of the buttons.
    if (!check(art.lamps.size() == features.buttons.size(), "%s: %zu lamps, %zu buttons", module,
               art.lamps.size(), features.buttons.size()))
        return;
    for (std::size_t i = 0; i < art.lamps.size(); ++i) {
        const painter::Lamp &lamp = art.lamps[i];
        const artwork::Button &button = features.buttons[i];
        check(lamp.picture_id == button.lit_id && lamp.x == button.x && lamp.y == button.y,
              "%s lamp %zu: picture %d at (%d,%d), expected %s's %d at (%d,%d)", module, i,
              lamp.picture_id, lamp.x, lamp.y, button.label, button.lit_id, button.x, button.y);
        const Canvas lit = painter::make_lit_picture(art.background, lamp.x, lamp.y);
        int wrong = 0;
        // Every pixel goes through the rule, corners included, with the background pixel under it
        // as the input.
        for (int v = 0; v < lit.height; ++v)
            for (int u = 0; u < lit.width; ++u)
                wrong += lit.at(u, v) != artwork::lit_colour(art.background.at(lamp.x + u, lamp.y + v));
        check(wrong == 0, "%s lit %d: %d pixels against the lit-colour rule", module, lamp.picture_id, wrong);
    }
}

void check_format(const char *module, const painter::PictureFile &file, const artwork::PictureFormat &format) {
    // The body size leaves out the 14-byte file header. A file of another size is not read any
    // further, so the fields below are looked up only in a file of the expected length.
    if (!check(file.bytes.size() == 14 + std::size_t(format.body_size), "%s %s: %zu bytes, expected %d", module,
               file.name.c_str(), file.bytes.size(), 14 + format.body_size))
        return;
    // Offsets from the start of the file: biWidth is 4 bytes into the info header, which makes 14
    // + 4 = 18.
    const struct {
        const char *field;
        std::size_t offset;
        int expected;
    } fields[] = {{"biWidth", 18, format.width},          {"biHeight", 22, format.height},
                  {"biSizeImage", 34, format.size_image},  {"biXPelsPerMeter", 38, format.pels_per_metre},
                  {"biYPelsPerMeter", 42, format.pels_per_metre}};
    for (const auto &f : fields)
        check(read_le32(file.bytes, f.offset) == std::uint32_t(f.expected), "%s %s: %s %u, expected %d", module,
              file.name.c_str(), f.field, read_le32(file.bytes, f.offset), f.expected);
}

// Stored row `stored` of a .bmp file: the runs' indices, ground elsewhere and in the fill bytes.
void check_stored_row(const char *module, const std::vector<std::uint8_t> &file, int stored,
                      std::span<const artwork::StoredRun> runs) {
    // Taken from the width stored in the file and rounded up to the padded row, so the loop below
    // covers the fill bytes as well.
    const int row_length = painter::stored_row_length(static_cast<int>(read_le32(file, 18)));
    const std::size_t start = read_le32(file, 10) + static_cast<std::size_t>(stored) * row_length;
    int wrong = 0;
    for (int x = 0; x < row_length; ++x) {
        // Ground unless a run covers the byte; where runs overlap, the later one decides.
        int want = 0;
        for (const artwork::StoredRun &run : runs)
            if (x >= run.x0 && x <= run.x1)
                want = run.index;
        wrong += file.at(start + x) != want;
    }
    check(wrong == 0, "%s stored row %d: %d bytes differ", module, stored, wrong);
}

// Names and resource lines are built side by side from the buttons, which fixes the order of the
// files: the background, one lit picture per button, then pictures.rc.
void check_files(const char *module, const PanelArt &art, const artwork::PanelFeatures &features) {
    const std::vector<painter::PictureFile> files = painter::picture_files(art);
    std::vector<std::string> names = {"background.bmp"};
    std::string script = "// The panel's pictures, as the painter wrote them.\n";
    script += std::to_string(artwork::background_id) + " BITMAP \"background.bmp\"\n";
    for (const artwork::Button &b : features.buttons) {
        names.push_back("lit_" + std::to_string(b.lit_id) + ".bmp");
        script += std::to_string(b.lit_id) + " BITMAP \"" + names.back() + "\"\n";
    }
    names.push_back("pictures.rc");
    std::vector<std::string> written;
    for (const painter::PictureFile &file : files)
        written.push_back(file.name);
    // Comparing the whole list settles count, names and order at once. The code below relies on it
    // when it takes files[0] as the background and the last file as the script.
    if (!check(written == names, "%s: %zu files, not the expected names", module, written.size()))
        return;

    check_format(module, files[0], features.background);
    // Stops before the last file, which is text and has no picture header. With seven buttons
    // there are nine files, and this covers 1 to 7.
    for (std::size_t i = 1; i + 1 < files.size(); ++i)
        check_format(module, files[i], artwork::lit_format);
    // Rows are stored bottom-up, so stored row 0 is the bottom of the panel and stored row height
    // - 1 is its top.
    check_stored_row(module, files[0].bytes, 0, features.first_stored_row);
    check_stored_row(module, files[0].bytes, features.background.height - 1, features.last_stored_row);
    // Compared byte for byte, so the comment line at the top and the newline after each entry
    // count too.
    check(std::string(files.back().bytes.begin(), files.back().bytes.end()) == script,
          "%s pictures.rc: not one line per picture, in order", module);
}

// The expected set is the shared palette less the indices this panel is listed as not using. An
// index must therefore turn up in the background or in a lit picture, or be listed as unused.
void check_colours(const char *module, const PanelArt &art, const artwork::PanelFeatures &features) {
    Colours expected;
    for (const artwork::PaletteEntry &e : artwork::used_palette)
        expected.insert(e.index);
    for (std::uint8_t unused : features.unused_colours)
        expected.erase(unused);
    Colours found(art.background.pixels.begin(), art.background.pixels.end());
    for (const painter::Lamp &lamp : art.lamps) {
        const Canvas lit = painter::make_lit_picture(art.background, lamp.x, lamp.y);
        found.insert(lit.pixels.begin(), lit.pixels.end());
    }
    check(found == expected, "%s: colours used %s, expected %s", module, describe(found).c_str(),
          describe(expected).c_str());
}

void check_readouts(const char *module, const Canvas &background, const artwork::PanelFeatures &features) {
    for (const artwork::Rect &r : features.readouts) {
        // Width and height become inclusive last pixels, hence the - 1: 62 pixels from x 1 end at
        // x 62.
        const PixelRange range{r.x, r.y, r.x + r.width - 1, r.y + r.height - 1};
        // A set of exactly one index means every pixel of the rectangle has it. An empty rectangle
        // gives an empty set and fails.
        check(colours_in(background, range) == Colours{painter::ink::readout_box},
              "%s readout rectangle (%d,%d) %dx%d: not all on the box fill", module, r.x, r.y, r.width, r.height);
    }
}
} // namespace

void test_scenes() {
    for (const painter::Scene &scene : painter::scenes()) {
        // An owned string, so that c_str() stays valid for all the calls below.
        const std::string module(scene.module);
        const artwork::PanelFeatures *features = artwork::find_panel_features(module.c_str());
        // A scene without an expectation is recorded as a failure and skipped, as the checks below
        // dereference the pointer; the other scenes still run.
        if (!check(features != nullptr, "scene %s: no artwork expectation for %s", std::string(scene.name).c_str(),
                   module.c_str()))
            continue;
        // One painting serves all the checks, which only read it.
        const PanelArt art = scene.paint();
        check_against_expectation(module.c_str(), art.background, artwork::expected_background(*features));
        check_lamps(module.c_str(), art, *features);
        check_files(module.c_str(), art, *features);
        check_colours(module.c_str(), art, *features);
        check_readouts(module.c_str(), art.background, *features);
    }
}
