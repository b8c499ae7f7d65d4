// taviron.AP_B, the heading and course panel.
#include <array>

#include "module_expectations.h"

namespace {

// The order counts: course and heading below are positions in this list, so a row put in before
// them shifts both. Lamps leave the last three columns at 0, as those apply to readouts.
constexpr ExpectedElement elements[] = {
    // name             kind res   x    y   img spc  var   w   h  chars
    {"root",            0, 100,   0,   0,  5, 0, 0x00,  0,  0, 0},
    {"HDG lamp",        4, 200,   2,   3,  7, 0, 0x6A,  0,  0, 0},
    {"LVL lamp",        4, 300, 156,   3,  7, 0, 0x68,  0,  0, 0},
    {"Y/D lamp",        4, 400, 156,  37,  7, 0, 0x72,  0,  0, 0},
    {"A/T lamp",        4, 500, 156,  71,  6, 0, 0x7B,  0,  0, 0},
    {"course readout",  2,  -1,  56,  52,  6, 0, 0x2D, 50, 19, 3},
    {"heading readout", 2,  -1,  56,   2,  6, 2, 0x6B, 50, 19, 3},
};

// A nested list laid flat: kind 1 opens a group, kind 2 is an event area inside it, kind 3 closes
// it and kind 0 ends the list. Positions are relative to the enclosing group. The heading minus
// area at (0,28) in the group at (53,0) therefore covers columns 53 to 74 and rows 28 to 38. The
// root's size of 0 by 0 stands for the whole gauge, as the clicks on its last pixel and just
// outside show.
constexpr ExpectedArea areas[] = {
    // kind   x    y   w   h  cur  help     flags       event
    {1,       0,   0,  0,  0, -1, 0,      0,          0},        // root area
    {1,       0,   1, 37, 20, -1, 0xA404, 0,          0},        // HDG
    {2,       0,   0, 37, 20,  5, 0,      0x20000000, 0x10106},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},
    {1,     154,   1, 37, 20, -1, 0xA42C, 0,          0},        // LVL
    {2,       0,   0, 37, 20,  5, 0,      0x20000000, 0x100BF},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},
    {1,     154,  33, 37, 20, -1, 0xA42D, 0,          0},        // Y/D
    {2,       0,   0, 37, 20,  5, 0,      0x20000000, 0x10101},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},
    {1,     154,  69, 37, 20, -1, 0xA443, 0,          0},        // A/T
    {2,       0,   0, 37, 20,  5, 0,      0x20000000, 0x10144},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},
    {1,      53,   0, 56, 38, -1, 0xA42F, 0,          0},        // heading adjust
    {2,       0,  28, 22, 11,  2, 0,      0x20200000, 0x10158},
    {2,      34,  28, 22, 11,  1, 0,      0x20200000, 0x10157},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},
    {1,      53,  50, 56, 38, -1, 0xA42E, 0,          0},        // course adjust
    {2,       0,  28, 22, 11,  2, 0,      0x20200000, 0x1007E},
    {2,      34,  28, 22, 11,  1, 0,      0x20200000, 0x1007F},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},
    {3,       0,   0,  0,  0, -1, 0,      0,          0},        // closes the root
    {0,       0,   0,  0,  0, -1, 0,      0,          0},        // end of list
};

// The third column is a position in areas, so adding a row there renumbers the groups after it. A
// group clips its event areas: the heading group ends at row 37, so (56,38) finds only the root
// although the minus area reaches row 38.
constexpr ClickCase clicks[] = {
    {20, 10, 1, 0x10106, "on the HDG button"},
    {0, 1, 1, 0x10106, "top-left pixel of the HDG area"},
    {36, 20, 1, 0x10106, "bottom-right pixel of the HDG area"},
    {37, 10, 0, 0, "one column right of the HDG area"},
    {170, 19, 4, 0x100BF, "shadow row under the LVL footprint"},
    {170, 53, 0, 0, "shadow row under the Y/D footprint"},
    {170, 34, 7, 0x10101, "three rows above the Y/D footprint"},
    {170, 80, 10, 0x10144, "on the A/T button"},
    {80, 10, 13, 0, "inside the heading box"},
    {80, 33, 13, 0, "middle of the heading ribbed bar"},
    {56, 33, 13, 0x10158, "heading minus mark"},
    {105, 33, 13, 0x10157, "heading plus mark"},
    {56, 83, 17, 0x1007E, "course minus mark"},
    {105, 83, 17, 0x1007F, "course plus mark"},
    {110, 33, 0, 0, "rightmost column of the heading plus mark"},
    {56, 38, 0, 0, "row 38: in the decrease area, below its group"},
    {105, 88, 0, 0, "row 88: in the increase area, below its group"},
    {191, 89, 0, 0, "last pixel of the gauge"},
    {192, 10, -1, 0, "right of the gauge"},
    {10, 90, -1, 0, "below the gauge"},
};

// Value to text, the same for both readouts; each returns what it received.
struct ThreeDigitCase {
    double value;
    const char *text;
};

// The fraction is dropped toward zero, then the low 16 bits are printed unsigned with at least
// three digits: 70000 gives 70000 - 65536 = 4464, and -1.5 becomes -1 and so 65535. Values that do
// not fit a signed 64-bit integer, NaN and the infinities included, show 000.
constexpr ThreeDigitCase three_digit_cases[] = {
    {0, "000"},        {5, "005"},          {45, "045"},       {45.6, "045"},
    {359, "359"},      {359.9, "359"},      {360, "360"},      {999, "999"},
    {999.99, "999"},   {1000, "1000"},      {65535, "65535"},  {65535.9, "65535"},
    {65536, "000"},    {65537, "001"},      {70000, "4464"},   {-0.5, "000"},
    {-0.0, "000"},     {-1, "65535"},       {-1.5, "65535"},   {-5, "65531"},
    {-360, "65176"},   {nan_value, "000"},  {infinity, "000"}, {-infinity, "000"},
    {4294967296.0 + 7, "007"},              {9.3e18, "000"},   {-9.3e18, "000"},
    // The edges of the conversion: 2^63 - 1024 keeps its low 16 bits.
    {below_two_63, "64512"},     {-below_two_63, "1024"},     {two_63, "000"},
    {-two_63, "000"},            {two_53, "000"},             {two_52 - 0.5, "65535"},
    {two_52 + 0.5, "000"},       {two_31 - 0.5, "65535"},     {-(two_31 - 0.5), "001"},
    {two_32 + 0.5, "000"},       {two_32 - 0.5, "65535"},     {smallest_subnormal, "000"},
    {below_one, "000"},          {-below_one, "000"},
};

// FormatCase and ReadoutRule name a readout by these positions in elements.
constexpr int course = 5;   // element indices: root first
constexpr int heading = 6;

// Built at compile time by a lambda called on the spot, pairing each value with both readouts.
constexpr auto formats = [] {
    // The factor 2 is the number of readouts in the loop. Too small an array would not compile, as
    // the write past its end happens in a constant expression; too large a one would leave blank
    // cases for element 0.
    std::array<FormatCase, 2 * std::size(three_digit_cases)> all{};
    size_t n = 0;
    for (int readout : {heading, course})
        for (const ThreeDigitCase &c : three_digit_cases)
            all[n++] = {readout, c.value, c.text, c.value};
    return all;
}();

// Infinity as the limit means no value is capped, and both flags false select plain values and the
// low 16 bits.
constexpr ReadoutRule rules[] = {
    {heading, infinity, false, false, "%03d"},
    {course, infinity, false, false, "%03d"},
};

} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would stay private to this file. The spans refer to the arrays above, which last as long as
// the program.
const ModuleExpectation heading_module = {
    .module_name = "taviron.AP_B",
    .gauge_name = "taviron AP_B by Ostel",
    .width = 192,
    .elements = elements,
    .areas = areas,
    .clicks = clicks,
    .formats = formats,
    .rules = rules,
};
