/*
 * Expands a short list of index and colour pairs into the full 256-entry colour table at compile
 * time, and hands every caller a reference to that one constant table.
 */
#include "palette.h"

namespace painter {

namespace {
struct Entry {
    std::uint8_t index;
    Rgb colour;
};

constexpr Entry used_entries[] = {
    {0, {0, 0, 0}},         {6, {31, 31, 31}},      {9, {39, 39, 39}},
    {10, {47, 47, 47}},     {11, {55, 55, 55}},     {16, {67, 67, 67}},
    {17, {75, 75, 75}},     {18, {83, 83, 83}},     {19, {91, 91, 91}},
    {21, {99, 99, 99}},     {22, {107, 107, 107}},  {28, {131, 131, 131}},
    {29, {139, 139, 139}},  {32, {163, 163, 163}},  {37, {203, 203, 203}},
    {38, {211, 211, 211}},  {39, {219, 219, 219}},  {168, {55, 176, 19}},
    {242, {76, 236, 236}},
};

constexpr std::array<Rgb, 256> build_table() {
    // The empty braces zero all 256 entries, so an index missing from the list stays black.
    std::array<Rgb, 256> table{};
    for (const Entry &entry : used_entries)
        table[entry.index] = entry.colour;
    return table;
}

constexpr std::array<Rgb, 256> table = build_table();
} // namespace

const std::array<Rgb, 256> &colour_table() { return table; }

} // namespace painter
