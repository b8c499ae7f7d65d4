// The tool's mark for something it shows in place of what it cannot draw as
// the host would (a gauge of a panel that does not open, an element of a
// kind the bench does not read): an amber outline with a label inside, drawn
// without anti-aliasing, so that it is told apart from the module's own pixels.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

namespace gaugebench {

// The colour of outline and label, 0x00RRGGBB.
constexpr uint32_t stand_in_colour = 0x00FFC800;

// Draws the outline on the box's edge pixels (right and bottom exclusive)
// and the label's lines inside, from its top-left corner, clipped to the box.
void draw_outlined_label(HDC dc, const RECT &box, const std::string &label);

// The smallest box at (x, y) whose outline holds the whole label.
RECT outlined_label_box(HDC dc, int x, int y, const std::string &label);

} // namespace gaugebench
