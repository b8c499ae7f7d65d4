// gaugebench draw, met through the built program as a user meets it: each
// frame it writes is decoded with GDI+ and compared, pixel by pixel, with the
// module's own bitmaps read through the bench and with the texts that the
// module's own formatters write.
//
// Usage: gaugebench_draw_test <module name> <module path> <gaugebench.exe> <scratch dir>
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bitmap_resource.h"
#include "check.h"
#include "gauge_bench.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

// Values given to every readout's variable, one per drawn frame: pairs that
// some formatter turns into the same text and pairs that it does not.
const char *const readout_values[] = {"0",   "45",   "45.6",  "46",     "450", "999",
                                      "0.78", "0.785", "1500.9", "inf", "-5",  "nan"};

// Keeps a picture together with the arguments that made it, so the later checks can work out what
// it should show. The key is the variable's id: elements that read the same variable share one
// entry, and the last value written for it counts.
struct Frame {
    std::map<uint32_t, std::string> values;  // what the command line gave
    PngPixels picture;
};

// Spells an id as the command line takes it: 106 becomes "0x6A".
std::string hex(uint32_t id) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", unsigned(id));
    return text;
}

// Swaps the first and third bytes, because the element's colour has red in the lowest byte and the
// decoded pixels have blue there. 0x112233 becomes 0x332211; a fourth byte is dropped.
uint32_t rgb_of_colour_value(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Bitmap `id` of the module as 0x00RRGGBB pixels (8-bit pictures).
bool bitmap_pixels(HMODULE module, int id, PngPixels &out) {
    bench::BitmapResource bitmap;
    std::string why;
    // The order matters: the bitmap is looked at only after it has loaded. The 8-bit condition is
    // needed because each pixel is used below as an index into the colour table.
    if (!check(bench::load_bitmap_resource(module, id, bitmap, why) && bitmap.pixels_usable() &&
                   bitmap.bits_per_pixel == 8,
               "bitmap %d readable as an 8-bit picture: %s", id, why.c_str()))
        return false;
    out.width = bitmap.width;
    out.height = bitmap.height;
    out.pixels.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The stored pixel is only an index, so its colour comes from the bitmap's own table.
            // The top byte stays 0, which lets the result be compared directly with decoded
            // pixels.
            const RGBQUAD c = bitmap.colours[bitmap.index_at(x, y)];
            out.pixels[size_t(y) * out.width + x] =
                (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
        }
    return true;
}

// Compares what the tool draws in its own process with what the same module, loaded here through
// host_, says it should draw. load has to succeed first, since it fills the lamps, the readouts
// and the background that the checks rely on. draw_frames then fills frames_, which the checks of
// lamps, texts and scale only read. Pictures come from draw, which runs the tool and decodes its
// file.
class DrawTest {
public:
    DrawTest(const char *name, const char *path, const char *program, const char *scratch)
        : name_(name), path_(path), program_(program), scratch_(scratch) {}

    bool load() {
        if (!host_.load(path_.c_str())) {
            fprintf(stderr, "%s: cannot load: %s\n", path_.c_str(), host_.error().c_str());
            return false;
        }
        // kind tells which larger structure a header belongs to, so it is tested before each cast.
        // Elements of other kinds are left out and get no value on the command line. The pointers
        // lead into the module held by host_ and are not freed here.
        for (ElementHeader *element : host_.children()) {
            if (element->kind == element_icon)
                lamps_.push_back(reinterpret_cast<IconElement *>(element));
            if (element->kind == element_string)
                readouts_.push_back(reinterpret_cast<StringElement *>(element));
        }
        // The root element's bitmap is the background. If it cannot be read, load fails, as there
        // would be nothing to compare the frames with.
        return bitmap_pixels(host_.module(), host_.root()->header.resource_id, background_);
    }

    void run() {
        // Comes first because the next three checks work on the frames it keeps.
        draw_frames();
        check_outside_readouts();
        check_readout_texts();
        check_scale();
        check_usage_errors();
    }

private:
    // Frame k: lamp k-1 at 1 and the next lamp at 2 (index 1: no picture);
    // the frame after the single lamps has every lamp at 1. Every readout's
    // variable gets readout_values[k].
    void draw_frames() {
        // One frame with all lamps off, one for each lamp and one with all lit make lamps + 2.
        // Three lamps need 5 frames, but the 12 readout values raise the count to 12; twelve lamps
        // give 14.
        const size_t count = std::max(lamps_.size() + 2, std::size(readout_values));
        for (size_t k = 0; k < count; ++k) {
            Frame frame;
            for (size_t i = 0; i < lamps_.size(); ++i) {
                // With three lamps, frame 1 has lamp 0 at 1 and lamp 1 at 2; in frame 3 lamp 2 is
                // at 1 and the remainder wraps round to put lamp 0 at 2. Frame 4 lights all, and
                // later frames leave them at 0. With a single lamp the "next" lamp is the lit one
                // itself, and !lit keeps it at 1.
                const bool lit = k == i + 1 || k == lamps_.size() + 1;
                const bool two = k >= 1 && k <= lamps_.size() && i == k % lamps_.size() && !lit;
                frame.values[lamps_[i]->source.id] = lit ? "1" : two ? "2" : "0";
            }
            for (StringElement *readout : readouts_)
                frame.values[readout->sources[0].id] = readout_values[k % std::size(readout_values)];
            // A failed draw has already been recorded and its frame is left out, so an index into
            // frames_ counts the frames kept, not the draws tried.
            if (draw(frame.values, 1, frame.picture))
                frames_.push_back(frame);
        }
    }

    bool draw(const std::map<uint32_t, std::string> &values, int scale, PngPixels &picture) {
        const std::string out = scratch_ + "\\" + name_ + "_draw.png";
        // Each draw of the module uses this one file name. Deleting it first means that a picture
        // found afterwards was written by this run and not by the one before.
        DeleteFileA(out.c_str());
        std::vector<std::string> args = {"draw", path_};
        for (const auto &[id, value] : values)
            args.push_back(hex(id) + "=" + value);
        // Scale 1 is left to the tool's default, so the plain frames also test that default.
        if (scale != 1)
            args.insert(args.end(), {"--scale", std::to_string(scale)});
        args.insert(args.end(), {"-o", out});
        const ToolResult run = run_tool(program_, args);
        std::string why;
        // The picture is decoded only after exit code 0, so a failed run is reported once and with
        // the tool's own message.
        return check(run.exit_code == 0, "%s: draw exits %lu: %s", name_.c_str(), run.exit_code,
                     run.err.c_str()) &&
               check(read_png(out, picture, why), "%s: %s", name_.c_str(), why.c_str());
    }

    // The right and bottom edges are outside: a readout at x 10 with width 5 covers 10 to 14.
    bool in_readout(int x, int y) const {
        for (const StringElement *r : readouts_)
            if (x >= r->header.position.x && x < r->header.position.x + r->size.width &&
                y >= r->header.position.y && y < r->header.position.y + r->size.height)
                return true;
        return false;
    }

    // The background with the pictures of exactly the lamps whose variable is 1.
    PngPixels expected_outside(const Frame &frame) {
        PngPixels expected = background_;
        // Lamps are laid over the background in the order in which the module lists them, so where
        // two lit ones overlap the later one is expected on top.
        for (const IconElement *lamp : lamps_) {
            // "2" is treated like "0" here: a lamp's picture is expected only at 1. at() relies on
            // draw_frames having given each lamp's variable a value.
            if (frame.values.at(lamp->source.id) != "1")
                continue;
            PngPixels lit;
            if (!bitmap_pixels(host_.module(), lamp->header.resource_id, lit))
                continue;
            for (int y = 0; y < lit.height; ++y)
                for (int x = 0; x < lit.width; ++x) {
                    const int gx = lamp->header.position.x + x, gy = lamp->header.position.y + y;
                    // The part of a lamp's picture past the right or bottom edge of the background
                    // is cut off.
                    if (gx < expected.width && gy < expected.height)
                        expected.pixels[size_t(gy) * expected.width + gx] = lit.at(x, y);
                }
        }
        return expected;
    }

    void check_outside_readouts() {
        for (size_t k = 0; k < frames_.size(); ++k) {
            const PngPixels &seen = frames_[k].picture;
            const PngPixels expected = expected_outside(frames_[k]);
            // Both pictures are read at the same coordinates below, so a frame of another size is
            // reported and skipped.
            if (!check(seen.width == expected.width && seen.height == expected.height,
                       "%s frame %d: size %d x %d, the background is %d x %d", name_.c_str(), int(k),
                       seen.width, seen.height, expected.width, expected.height))
                continue;
            // wrong++ is the last condition in the test, so it counts only pixels that differ
            // outside the readouts. It is 0 just once, at the first of them in row order, and that
            // one's place is kept for the message.
            int wrong = 0, first_x = -1, first_y = -1;
            for (int y = 0; y < seen.height; ++y)
                for (int x = 0; x < seen.width; ++x)
                    if (!in_readout(x, y) && seen.at(x, y) != expected.at(x, y) && wrong++ == 0)
                        first_x = x, first_y = y;
            // The arguments are evaluated even when the check passes. first_x and first_y are then
            // still -1, so the pixels are read only if something was wrong.
            check(wrong == 0,
                  "%s frame %d: %d pixels outside the readouts differ from the background with "
                  "its lit lamps, the first at (%d, %d): 0x%06X, expected 0x%06X",
                  name_.c_str(), int(k), wrong, first_x, first_y,
                  wrong ? seen.at(first_x, first_y) : 0u,
                  wrong ? expected.at(first_x, first_y) : 0u);
        }
    }

    // The readout's rectangle cut out of a frame.
    std::vector<uint32_t> crop(const PngPixels &picture, const StringElement &r) const {
        // Both crops of a readout have the same size and row order, so comparing the vectors
        // compares the pixels place by place.
        std::vector<uint32_t> out;
        for (int y = r.header.position.y; y < r.header.position.y + r.size.height; ++y)
            for (int x = r.header.position.x; x < r.header.position.x + r.size.width; ++x)
                out.push_back(picture.at(x, y));
        return out;
    }

    // Has the module's own formatter write the text for the same number that the tool was given as
    // a word; strtod also reads "inf" and "nan". The result is returned as a string of its own, so
    // texts kept from earlier calls do not change with the next one.
    std::string formatted(StringElement *readout, const std::string &value) {
        host_.format(readout, strtod(value.c_str(), nullptr));
        return host_.text_buffer(readout);
    }

    // Inside a rectangle every pixel is the painted box or the text colour;
    // the text's pixels are centred in it; two frames differ there exactly
    // when the formatter's texts differ.
    void check_readout_texts() {
        for (size_t r = 0; r < readouts_.size(); ++r) {
            StringElement &readout = *readouts_[r];
            const uint32_t fore = rgb_of_colour_value(readout.fore_colour);
            // Filled in step with frames_, so texts[a] is what frames_[a] should show.
            std::vector<std::string> texts;
            for (const Frame &frame : frames_) {
                const std::string &value = frame.values.at(readout.sources[0].id);
                texts.push_back(formatted(&readout, value));
                check_text_pixels(frame.picture, readout, fore, value, texts.back());
            }
            // Each pair of frames is compared once; 12 frames make 66 pairs.
            for (size_t a = 0; a < frames_.size(); ++a)
                for (size_t b = a + 1; b < frames_.size(); ++b) {
                    const bool same_text = texts[a] == texts[b];
                    const bool same_pixels =
                        crop(frames_[a].picture, readout) == crop(frames_[b].picture, readout);
                    // Fails both ways: the same text drawn differently, and different texts that
                    // look the same, as when a readout does not follow its value.
                    check(same_text == same_pixels,
                          "%s readout %d: values %s and %s give texts \"%s\" and \"%s\", yet "
                          "the drawn rectangles are %s",
                          name_.c_str(), int(r), frames_[a].values.at(readout.sources[0].id).c_str(),
                          frames_[b].values.at(readout.sources[0].id).c_str(), texts[a].c_str(),
                          texts[b].c_str(), same_pixels ? "the same" : "different");
                }
        }
    }

    void check_text_pixels(const PngPixels &picture, const StringElement &r, uint32_t fore,
                           const std::string &value, const std::string &text) {
        const int x0 = r.header.position.x, y0 = r.header.position.y;
        // The box starts inside out, so the first text pixel sets all four sides. right stays at
        // -1 if there is none.
        int left = r.size.width, right = -1, top = r.size.height, bottom = -1, stray = 0;
        for (int y = 0; y < r.size.height; ++y)
            for (int x = 0; x < r.size.width; ++x) {
                const uint32_t pixel = picture.at(x0 + x, y0 + y);
                // The painted box is expected to look just like the background bitmap at that
                // place, so such pixels are not part of the text.
                if (pixel == background_.at(x0 + x, y0 + y))
                    continue;
                // Shades between the two colours count as stray too, so smoothed letter edges
                // would fail.
                if (pixel != fore) {
                    ++stray;
                    continue;
                }
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        check(stray == 0, "%s value %s: %d pixels in the readout at (%d, %d) are neither the box "
              "nor the text colour", name_.c_str(), value.c_str(), stray, x0, y0);
        // Without a text pixel the margins mean nothing, so the check ends here. It also means
        // that each value has to leave something visible in the readout.
        if (!check(right >= 0, "%s value %s: no text pixels for \"%s\" in the readout at (%d, %d)",
                   name_.c_str(), value.c_str(), text.c_str(), x0, y0))
            return;
        // Glyph ink is not symmetric in its cell (".78"), so centred means
        // within a few pixels, far from a text set to one side.
        const int margin_left = left, margin_right = r.size.width - 1 - right;
        const int margin_top = top, margin_bottom = r.size.height - 1 - bottom;
        // In a readout 40 wide with text from column 10 to 28, the margins are 10 and 40 - 1 - 28
        // = 11, which passes. The same text starting at column 0 leaves 0 and 21 and fails.
        check(abs(margin_left - margin_right) <= 4 && abs(margin_top - margin_bottom) <= 4,
              "%s value %s: text \"%s\" in the readout at (%d, %d) is not centred: margins "
              "left %d right %d top %d bottom %d",
              name_.c_str(), value.c_str(), text.c_str(), x0, y0, margin_left, margin_right,
              margin_top, margin_bottom);
    }

    // --scale N makes each pixel an N x N block of the same colour.
    void check_scale() {
        // The second kept frame is used because the first normally has all lamps off, and a lit
        // lamp gives the enlarged picture more to get wrong.
        if (frames_.size() < 2)
            return;
        const int scale = 3;
        PngPixels big;
        if (!draw(frames_[1].values, scale, big))
            return;
        const PngPixels &small = frames_[1].picture;
        // The loop divides the large picture's coordinates by the scale, which stays inside the
        // small one only if the sizes are in this proportion.
        if (!check(big.width == small.width * scale && big.height == small.height * scale,
                   "%s --scale %d: %d x %d from %d x %d", name_.c_str(), scale, big.width,
                   big.height, small.width, small.height))
            return;
        int wrong = 0;
        // Whole-number division finds the source pixel: columns 0, 1 and 2 come from column 0, and
        // column 7 from column 2.
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                wrong += big.at(x, y) != small.at(x / scale, y / scale);
        check(wrong == 0, "%s --scale %d: %d pixels are not their 1x pixel", name_.c_str(), scale,
              wrong);
    }

    void check_usage_errors() {
        const std::string out = scratch_ + "\\" + name_ + "_refused.png";
        // Each row breaks one rule, so a refusal can be put down to what its label says. Scales 0
        // and 17 lie just outside the two ends of the range.
        const struct {
            const char *what;
            std::vector<std::string> args;
        } cases[] = {
            {"no output file", {"draw", path_}},
            {"a variable that is no number", {"draw", path_, "0x6Q=1", "-o", out}},
            {"a value that is no number", {"draw", path_, "0x6A=one", "-o", out}},
            {"scale 0", {"draw", path_, "--scale", "0", "-o", out}},
            {"scale 17, past the largest of draw, view and scripts", {"draw", path_, "--scale", "17", "-o", out}},
            {"an unknown option", {"draw", path_, "--colour", "-o", out}},
            {"two module files", {"draw", path_, path_, "-o", out}},
            {"--gauges without --panel", {"draw", path_, "--gauges", scratch_, "-o", out}},
            {"a module file that is not there", {"draw", path_ + ".missing", "-o", out}},
        };
        for (const auto &c : cases) {
            // Needed for each row: a picture written by mistake for one would otherwise be blamed
            // on the rows after it.
            DeleteFileA(out.c_str());
            const ToolResult run = run_tool(program_, c.args);
            // A refusal takes three things: exit code 2, some message on standard error, and no
            // picture left behind. The wording of the message is not compared here.
            check(run.exit_code == 2 && !run.err.empty() &&
                      GetFileAttributesA(out.c_str()) == INVALID_FILE_ATTRIBUTES,
                  "%s, %s: exit %lu (expected 2), stderr \"%s\", picture %s", name_.c_str(),
                  c.what, run.exit_code, run.err.c_str(),
                  GetFileAttributesA(out.c_str()) == INVALID_FILE_ATTRIBUTES ? "not written"
                                                                             : "written");
        }
    }

    std::string name_, path_, program_, scratch_;
    // Declared before the two vectors, so it is destroyed after them; their pointers are of use
    // only while the module is held here.
    bench::GaugeHost host_;
    std::vector<IconElement *> lamps_;
    std::vector<StringElement *> readouts_;
    // Set once by load. It is the starting point for the expected frames and also what a readout's
    // empty pixels are compared with.
    PngPixels background_;
    std::vector<Frame> frames_;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s <module name> <module path> <gaugebench.exe> <scratch dir>\n",
                argv[0]);
        return 2;
    }
    CreateDirectoryA(argv[4], nullptr);
    DrawTest test(argv[1], argv[2], argv[3], argv[4]);
    // A module that cannot be loaded ends with 2, like wrong arguments, since no frame could be
    // checked.
    if (!test.load())
        return 2;
    test.run();
    return check_summary("gaugebench_draw_test");
}
