// Each painted shape alone, one pixel in from the canvas edge, against the
// expectation of a panel that holds just that shape.
#include <functional>

#include "arrow.h"
#include "button.h"
#include "check.h"
#include "expectation_checks.h"
#include "marks.h"
#include "painter_tests.h"
#include "readout_box.h"
#include "ribbed_bar.h"

namespace {
using painter::Canvas;

// A button at (1, 1), its label's letters at offsets 4 and 20.
constexpr artwork::LetterSpan label_letters[] = {{'H', 5, 11}, {'/', 21, 24}};
// The three button tables differ only in the edge index, 37 or 38, and in the flag for the long
// left edge; position and letters stay the same.
constexpr artwork::Button plain_button[] = {{"H/", 1, 1, 200, 37, false, label_letters}};
constexpr artwork::Button long_left_button[] = {{"H/", 1, 1, 200, 37, true, label_letters}};
constexpr artwork::Button bright_button[] = {{"H/", 1, 1, 200, 38, false, label_letters}};
constexpr artwork::ReadoutBox box_54[] = {{1, 1, 54}};
constexpr artwork::ReadoutBox box_65[] = {{1, 1, 65}};
constexpr artwork::ReadoutBox box_50[] = {{1, 1, 50}};
constexpr artwork::Place at_1_1[] = {{1, 1}};

// An expectation of `width` x `height` with nothing else on it.
artwork::PanelFeatures alone(int width, int height) {
    // Value-initialised, so every list of shapes starts out empty and each entry added later is
    // the only one expected.
    artwork::PanelFeatures features{};
    features.module = "one shape";
    features.background.width = width;
    features.background.height = height;
    return features;
}

// Ties the expected features to the call that should paint them; the size of the canvas comes from
// the features too.
struct Shape {
    const char *name;
    artwork::PanelFeatures features;
    std::function<void(Canvas &)> paint;
};

std::vector<Shape> shapes() {
    // Offsets from the button's left column: with the button at x 1, the H at 4 starts in column 5
    // and the slash at 20 in column 21, as in label_letters.
    const painter::Label label = {{'H', 4}, {'/', 20}};
    std::vector<Shape> all;
    // `place` fills the one list that the shape belongs to. It is a generic parameter because each
    // caller passes a lambda of its own type.
    auto add = [&](const char *name, int width, int height, auto place, std::function<void(Canvas &)> paint) {
        artwork::PanelFeatures features = alone(width, height);
        place(features);
        all.push_back({name, features, std::move(paint)});
    };
    // The canvas is the shape plus one pixel on each side: 33 + 2 = 35 by 17 + 2 = 19. The paint
    // lambda copies the label, because it runs after shapes() has returned.
    add("plain button", 35, 19, [](auto &f) { f.buttons = plain_button; },
        [=](Canvas &c) { painter::paint_button(c, 1, 1, label, painter::plain_edge); });
    add("long left edge button", 35, 19, [](auto &f) { f.buttons = long_left_button; },
        [=](Canvas &c) { painter::paint_button(c, 1, 1, label, painter::long_left_edge); });
    add("bright edge button", 35, 19, [](auto &f) { f.buttons = bright_button; },
        [=](Canvas &c) { painter::paint_button(c, 1, 1, label, painter::bright_edge); });
    // In the pairs the arrays decay to pointers, which gives all three the same type but loses the
    // length; that is why the span is given its size of 1.
    for (auto [width, box] : {std::pair{54, box_54}, std::pair{65, box_65}, std::pair{50, box_50}})
        add("readout box", width + 2, 25, [box](auto &f) { f.boxes = std::span(box, 1); },
            [width](Canvas &c) { painter::paint_readout_box(c, 1, 1, width); });
    // A bar of 37 by 12 pixels with its margin.
    add("ribbed bar", 39, 14, [](auto &f) { f.ribbed_bars = at_1_1; },
        [](Canvas &c) { painter::paint_ribbed_bar(c, 1, 1); });
    add("minus mark", 9, 4, [](auto &f) { f.minus_marks = at_1_1; },
        [](Canvas &c) { painter::paint_minus_mark(c, 1, 1); });
    add("plus mark", 10, 10, [](auto &f) { f.plus_marks = at_1_1; },
        [](Canvas &c) { painter::paint_plus_mark(c, 1, 1); });
    add("arrow", 8, 14, [](auto &f) { f.arrows = at_1_1; },
        [](Canvas &c) { painter::paint_arrow(c, 1, 1); });
    return all;
}
} // namespace

void test_shapes() {
    for (const Shape &shape : shapes()) {
        // Each shape gets a new canvas, so nothing carries over from the one before.
        Canvas canvas = painter::make_canvas(shape.features.background.width,
                                             shape.features.background.height);
        shape.paint(canvas);
        check_against_expectation(shape.name, canvas, artwork::expected_background(shape.features));
    }
}
