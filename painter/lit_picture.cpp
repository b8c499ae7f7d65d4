#include "lit_picture.h"

#include <cstdint>

#include "button.h"
#include "palette.h"

namespace painter {

namespace {
std::uint8_t lit_colour(std::uint8_t painted) {
    switch (painted) {
    case ink::face:
    case ink::highlight:
        return ink::lit_face;
    case ink::letter: // letters, and the bright edge of MCH and BC
    case ink::edge:
    case ink::edge_end:
        return ink::lit_edge;
    default: // the ground corners and the shadow corner stay as they are
        return painted;
    }
}
} // namespace

Canvas make_lit_picture(const Canvas &background, int x, int y) {
    Canvas lit = make_canvas(button_width, button_height);
    for (int v = 0; v < button_height; ++v)
        for (int u = 0; u < button_width; ++u)
            lit.set(u, v, lit_colour(background.at(x + u, y + v)));
    return lit;
}

} // namespace painter
