// The shapes and colours that every picture of every module shares.
#include "panel_features.h"

namespace artwork {

// The body size is the 40-byte header, 256 colours of 4 bytes and 32 x 16 one-byte pixels: 40 +
// 1024 + 512 = 1576.
const PictureFormat lit_format = {.width = 32, .height = 16, .row_bytes = 32, .size_image = 512,
                                  .pels_per_metre = 2833, .body_size = 1576};

namespace {
constexpr PaletteEntry palette[] = {
    {0, 0, 0, 0},         {6, 31, 31, 31},      {9, 39, 39, 39},      {10, 47, 47, 47},
    {11, 55, 55, 55},     {16, 67, 67, 67},     {17, 75, 75, 75},     {18, 83, 83, 83},
    {19, 91, 91, 91},     {21, 99, 99, 99},     {22, 107, 107, 107},  {28, 131, 131, 131},
    {29, 139, 139, 139},  {32, 163, 163, 163},  {37, 203, 203, 203},  {38, 211, 211, 211},
    {39, 219, 219, 219},  {168, 55, 176, 19},   {242, 76, 236, 236},
};

// Both ends of a rib are inclusive, so {10, 12} is three columns wide. Columns between ribs, such
// as 3, 6 and 9, have no entry here.
constexpr Rib ribs[] = {
    {2, 2, 28, 29},   {4, 5, 21, 22},   {7, 8, 18, 19},   {10, 12, 17, 18}, {14, 17, 16, 17},
    {19, 22, 11, 16}, {24, 26, 10, 11}, {28, 29, 10, 11}, {31, 32, 10, 11}, {34, 34, 10, 11},
};
} // namespace

const std::span<const PaletteEntry> used_palette = palette;
const std::span<const Rib> bar_ribs = ribs;

} // namespace artwork
