// The colour a lit picture gives each pixel of its button's footprint.
#pragma once

#include <stdint.h>

namespace artwork {

// Face and highlight turn cyan 242, letters and edge 19; the ground corners
// and the shadow corner stay. -1 for an index that belongs in no footprint.
int lit_colour(uint8_t background);

} // namespace artwork
