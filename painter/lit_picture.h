// A lit picture: the button's footprint as painted in the background, with
// a cyan face and dark grey letters and edge. The host draws it over the
// button while its lamp is on; the shadow outside the footprint stays.
#pragma once

#include "canvas.h"

namespace painter {

// The 32 x 16 lit picture of the footprint at (x, y) of the background.
Canvas make_lit_picture(const Canvas &background, int x, int y);

} // namespace painter
