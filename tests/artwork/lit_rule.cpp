/*
 * Maps a background index to its lit one, returning int so that -1 stays apart from every uint8_t
 * index.
 */
#include "lit_rule.h"

namespace artwork {

int lit_colour(uint8_t background) {
    switch (background) {
    case 16: case 39: return 242;
    case 38: case 37: case 32: return 19;
    case 0: return 0;
    case 9: return 9;
    default: return -1;
    }
}

} // namespace artwork
