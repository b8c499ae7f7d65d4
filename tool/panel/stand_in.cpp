#include "stand_in.h"

#include "stand_in_outline.h"

namespace gaugebench {

void draw_stand_in(HDC dc, const StandIn &stand_in) {
    draw_outlined_label(dc, stand_in.box, stand_in.name + "\n" + stand_in.why_not);
}

} // namespace gaugebench
