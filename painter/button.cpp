#include "button.h"

namespace painter {

void paint_button(Canvas &canvas, int x, int y, Label label, ButtonEdge edge) {
    auto paint = [&](int u, int v, std::uint8_t index) { canvas.set(x + u, y + v, index); };
    const int right = button_width - 1;
    const int bottom = button_height - 1;

    fill(canvas, x, y, x + right, y + bottom, ink::face);

    // The edge's ends fade into the face at the top right and bottom left.
    paint(right - 2, 0, ink::edge_end);
    paint(right - 1, 0, ink::edge_end);
    paint(right, 1, ink::edge_end);
    paint(0, 13, ink::edge_end);
    paint(0, 14, ink::edge_end);
    paint(1, bottom, ink::edge_end);

    fill(canvas, x + 1, y, x + right - 3, y, edge.index);
    paint(1, 1, edge.index);
    fill(canvas, x, y + 1, x, y + edge.left_last_row, edge.index);

    paint(2, 1, ink::highlight);
    paint(1, 2, ink::highlight);

    paint(right, bottom, ink::shadow);
    fill(canvas, x + button_width, y + 3, x + button_width, y + bottom, ink::shadow);
    fill(canvas, x + 3, y + button_height, x + right, y + button_height, ink::shadow);

    // Three outer corners are rounded off to the ground.
    paint(0, 0, ink::ground);
    paint(right, 0, ink::ground);
    paint(0, bottom, ink::ground);

    paint_label(canvas, x, y + label_row, label);
}

} // namespace painter
