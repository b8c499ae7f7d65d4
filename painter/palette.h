// The colour table that every picture of both modules carries, and the
// names of the entries the painted shapes use.
#pragma once

#include <array>
#include <cstdint>

namespace painter {

struct Rgb {
    std::uint8_t red, green, blue;
};

// Colour-table indices, named by what they paint. The ribbed bar's grey
// steps are named by number in its rib table.
namespace ink {
inline constexpr std::uint8_t ground = 0;
inline constexpr std::uint8_t readout_box = 6; // also the ribbed bar's frame
inline constexpr std::uint8_t shadow = 9;
inline constexpr std::uint8_t face = 16;
inline constexpr std::uint8_t lit_edge = 19; // letters and edge of a lit picture
inline constexpr std::uint8_t edge_end = 32;
inline constexpr std::uint8_t edge = 37;
inline constexpr std::uint8_t letter = 38; // also marks, connector lines, the bright edge
inline constexpr std::uint8_t highlight = 39;
inline constexpr std::uint8_t arrow = 168;
inline constexpr std::uint8_t lit_face = 242;
} // namespace ink

// All 256 entries. The 19 that pixels use have their panel colours; every
// other entry is black, so a stray index would show as a hole in the art.
const std::array<Rgb, 256> &colour_table();

} // namespace painter
