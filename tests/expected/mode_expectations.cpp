// taviron.AP_A, the mode, altitude and speed panel.
#include <array>

#include "module_expectations.h"

namespace {

// The order counts: the four readout constants below are positions in this list, with the root at
// 0 and the seven lamps at 1 to 7. Moving a row means changing those constants as well.
constexpr ExpectedElement elements[] = {
    // name                kind res   x    y  img spc  var   w   h  chars
    {"root",               0, 100,   0,   0, 5, 0, 0x00,  0,  0, 0},
    {"AP lamp",            4, 200,   5,   3, 7, 0, 0x67,  0,  0, 0},
    {"ALT lamp",           4, 300,  51,   3, 7, 0, 0x6C,  0,  0, 0},
    {"NAV lamp",           4, 400,  97,   3, 7, 0, 0x69,  0,  0, 0},
    {"APR lamp",           4, 500, 144,   3, 7, 0, 0x70,  0,  0, 0},
    {"SPD lamp",           4, 600, 190,   3, 7, 0, 0x73,  0,  0, 0},
    {"MCH lamp",           4, 700, 237,   3, 7, 0, 0x75,  0,  0, 0},
    {"BC lamp",            4, 800, 284,   3, 7, 0, 0x71,  0,  0, 0},
    {"left ALT readout",   2,  -1,   1,  42, 6, 1, 0x6D, 62, 19, 5},
    {"right ALT readout",  2,  -1,  72,  42, 6, 0, 0x78, 62, 19, 5},
    {"SPD readout",        2,  -1, 170,  42, 6, 0, 0x74, 46, 19, 3},
    {"MCH readout",        2,  -1, 243,  42, 6, 0, 0x76, 46, 19, 3},
};

// Groups open with kind 1 and close with kind 3, and the event areas between them are placed
// relative to their group. The left ALT plus area at (33,0) in the group at (3,67) covers columns
// 36 to 59 and rows 67 to 77. The root has a real size here and ends at row 75, so it cuts off the
// last two rows of the four adjust groups. The SPD group starts at row 9, unlike the other lamps'
// groups at row 0.
constexpr ExpectedArea areas[] = {
    // kind   x    y    w   h  cur  help     flags       event
    {1,       0,   0, 319, 76, -1, 0xA11B, 0,          0},        // root area
    {1,       1,   0,  38, 21, -1, 0xA121, 0,          0},        // AP
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x1002C},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,      48,   0,  38, 21, -1, 0xA11C, 0,          0},        // ALT
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x10107},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,      94,   0,  38, 21, -1, 0xA11E, 0,          0},        // NAV
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x100C1},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,     141,   0,  38, 21, -1, 0xA11F, 0,          0},        // APR
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x100BC},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,     187,   9,  38, 21, -1, 0xA1DF, 0,          0},        // SPD
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x10163},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,     234,   0,  38, 21, -1, 0xA138, 0,          0},        // MCH
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x1017E},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,     281,   0,  38, 21, -1, 0xA120, 0,          0},        // BC
    {2,       0,   0,  38, 21,  5, 0,      0x20000000, 0x100C0},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,       3,  67,  57, 11, -1, 0xA430, 0,          0},        // left ALT adjust
    {2,       0,   0,  24, 11,  2, 0,      0x20200000, 0x10165},
    {2,      33,   0,  24, 11,  1, 0,      0x20200000, 0x10164},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,      75,  67,  57, 11, -1, 0xA441, 0,          0},        // right ALT adjust
    {2,       0,   0,  24, 11,  2, 0,      0x20200000, 0x10167},
    {2,      33,   0,  24, 11,  1, 0,      0x20200000, 0x10166},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,     164,  67,  57, 11, -1, 0xA1E0, 0,          0},        // SPD adjust
    {2,       0,   0,  24, 11,  2, 0,      0x20200000, 0x10169},
    {2,      33,   0,  24, 11,  1, 0,      0x20200000, 0x10168},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {1,     239,  67,  57, 11, -1, 0xA138, 0,          0},        // MCH adjust
    {2,       0,   0,  24, 11,  2, 0,      0x20200000, 0x1017D},
    {2,      33,   0,  24, 11,  1, 0,      0x20200000, 0x1017C},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},
    {3,       0,   0,   0,  0, -1, 0,      0,          0},        // closes the root
    {0,       0,   0,   0,  0, -1, 0,      0,          0},        // end of list
};

// Groups are given by position in areas, which also tells apart the two MCH groups, 16 and 34,
// that share a help id. The last rows probe the clipping by the root: (5,75) still sends its
// event, while (5,76) lies inside a minus area and finds nothing at all.
constexpr ClickCase clicks[] = {
    {20, 10, 1, 0x1002C, "on the AP button"},
    {2, 10, 1, 0x1002C, "left of the AP button"},
    {45, 10, 0, 0, "between the AP and ALT areas"},
    {60, 10, 4, 0x10107, "on the ALT button"},
    {110, 10, 7, 0x100C1, "on the NAV button"},
    {160, 10, 10, 0x100BC, "on the APR button"},
    {250, 10, 16, 0x1017E, "on the MCH button"},
    {318, 10, 19, 0x100C0, "the panel's last column"},
    {200, 5, 0, 0, "the SPD button's top rows"},
    {200, 15, 13, 0x10163, "the SPD button's lower rows"},
    {206, 25, 13, 0x10163, "below the SPD button, on its connector line"},
    {187, 20, 13, 0x10163, "ground under the SPD button"},
    {224, 21, 13, 0x10163, "ground under the SPD button, right end"},
    {110, 25, 0, 0, "the same row below the NAV button"},
    {5, 72, 22, 0x10165, "left ALT minus mark"},
    {56, 72, 22, 0x10164, "left ALT plus mark"},
    {78, 72, 26, 0x10167, "right ALT minus mark"},
    {128, 72, 26, 0x10166, "right ALT plus mark"},
    {167, 72, 30, 0x10169, "SPD minus mark"},
    {217, 72, 30, 0x10168, "SPD plus mark"},
    {242, 72, 34, 0x1017D, "MCH minus mark"},
    {292, 72, 34, 0x1017C, "MCH plus mark"},
    {60, 72, 0, 0, "rightmost column of the left ALT plus mark"},
    {30, 72, 22, 0, "middle of the left ALT ribbed bar"},
    {30, 50, 0, 0, "inside the left ALT readout"},
    {5, 75, 22, 0x10165, "last row of the root area, on a decrease area"},
    {5, 76, -1, 0, "row 76: in a decrease area, below the root area"},
    {56, 77, -1, 0, "row 77: in an increase area, below the root area"},
    {30, 78, -1, 0, "row 78: the bars' bottom row"},
};

// One value with its text and the number the formatter hands back, which need not be the value
// itself: the speed readout returns its limit and the mach readout the value times 100.
struct TextCase {
    double value;
    const char *text;
    double returned;
};

// The fraction is dropped and the low 32 bits are read as a signed number. 2147483648 therefore
// turns into -2147483648, and 4294967296 + 35000 shows as 35000. The returned value is the input
// untouched, fraction included. Five is a least width, so 100000 is shown in full.
constexpr TextCase altitude_cases[] = {
    {0, "00000", 0},                 {1500.9, "01500", 1500.9},
    {35000, "35000", 35000},         {99999.9, "99999", 99999.9},
    {65536, "65536", 65536},         {-0.5, "00000", -0.5},
    {-1500, "-1500", -1500},         {-1500.7, "-1500", -1500.7},
    {-9999, "-9999", -9999},         {100000, "100000", 100000},
    {-10000, "-10000", -10000},      {2147483647, "2147483647", 2147483647},
    {2147483648.0, "-2147483648", 2147483648.0},
    {4294967296.0 + 35000, "35000", 4294967296.0 + 35000},
    {nan_value, "00000", nan_value}, {infinity, "00000", infinity},
    {-infinity, "00000", -infinity},
};

// The edges of the conversion, by the low 32 bits each must keep; the text
// is wsprintfA's own for "%05d" and that number.
struct LowBitsCase {
    double value;
    // The signed number left after truncation, passed on with the format in place of a fixed text.
    int32_t number;
};

// 2^63 - 1024 ends in the 32 bits FFFFFC00, which read as -1024. 2^52 - 0.5 drops to 2^52 - 1,
// whose low bits are all ones, hence -1.
constexpr LowBitsCase altitude_edges[] = {
    {below_two_63, -1024},       {-below_two_63, 1024},       {two_63, 0},
    {-two_63, 0},                {two_53, 0},                 {two_52 - 0.5, -1},
    {two_52 + 0.5, 0},           {two_31 - 0.5, 2147483647},  {-(two_31 - 0.5), -2147483647},
    {two_32 + 0.5, 0},           {two_32 - 0.5, -1},          {smallest_subnormal, 0},
    {below_one, 0},              {-below_one, 0},
};

// From -999 to -1 the text is whatever wsprintfA makes of "%05d": where the
// minus sign goes against the zero fill is its own affair. A fraction on the
// way there is dropped.
constexpr int first_short_negative = -999;
// Counted up from -999 this ends at -1. From -1000 down the sign and digits already fill five
// places, so no zero fill arises and altitude_cases can spell the text out.
constexpr int short_negative_count = 999;

// The limit is applied before the fraction is dropped: 450.5 is above 450, so it both shows and
// returns 450, while 449.9 stays as it is. There is no lower limit, so -5 wraps to 65536 - 5 =
// 65531 in the low 16 bits. NaN is not greater than the limit, so it passes through and shows 000.
constexpr TextCase speed_cases[] = {
    {0, "000", 0},                   {250.7, "250", 250.7},
    {449.9, "449", 449.9},           {450, "450", 450},
    {450.5, "450", 450},             {451, "450", 450},
    {1000, "450", 450},              {infinity, "450", 450},
    {nan_value, "000", nan_value},   {-0.5, "000", -0.5},
    {-5, "65531", -5},               {-65536, "000", -65536},
    {-infinity, "000", -infinity},
    {below_two_63, "450", 450},  {-below_two_63, "1024", -below_two_63},
    {two_63, "450", 450},        {-two_63, "000", -two_63},
    {two_52 - 0.5, "450", 450},  {-(two_52 - 0.5), "001", -(two_52 - 0.5)},
    {-(two_31 - 0.5), "001", -(two_31 - 0.5)},
    {-(two_32 - 0.5), "001", -(two_32 - 0.5)},  {-(two_32 + 0.5), "000", -(two_32 + 0.5)},
    {smallest_subnormal, "000", smallest_subnormal},
    {below_one, "000", below_one}, {-below_one, "000", -below_one},
};

constexpr TextCase mach_cases[] = {
    {0, ".00", 0},                   {0.05, ".05", 5.0},
    {0.5, ".50", 50.0},              {0.78, ".78", 78.0},
    {0.29, ".28", 28.999999999999996}, {0.57, ".56", 56.99999999999999},
    {0.58, ".57", 57.99999999999999}, {0.07, ".07", 7.000000000000001},
    {0.99, ".99", 99.0},             {0.999, ".99", 99.9},
    {1.0, ".100", 100.0},            {1.25, ".125", 125.0},
    {655.36, ".00", 65536.0},        {-0.5, ".65486", -50.0},
    {nan_value, ".00", nan_value},
    // Products on a whole number and one step of the last bit beside it.
    {0.009999999999999998, ".00", 0.9999999999999999},
    {0.01, ".01", 1.0},
    {0.010000000000000002, ".01", 1.0000000000000002},
    {0.029999999999999995, ".02", 2.9999999999999996},
    {0.03, ".03", 3.0},
    {0.030000000000000002, ".03", 3.0000000000000004},
    {-0.009999999999999998, ".00", -0.9999999999999999},
    {-0.01, ".65535", -1.0},
    {-0.010000000000000002, ".65535", -1.0000000000000002},
    {-0.29, ".65508", -28.999999999999996},
    // Large products: the last below 2^63, the first at it, and beyond 2^52.
    {9.223372036854774e16, ".64512", below_two_63},
    {9.223372036854776e16, ".00", two_63},
    {-9.223372036854774e16, ".1024", -below_two_63},
    {-9.223372036854776e16, ".00", -two_63},
    {123456.78, ".24910", 12345678.0},
    {45035996273704.95, ".65535", two_52 - 0.5},
    {-45035996273704.95, ".01", -(two_52 - 0.5)},
    {smallest_subnormal, ".00", 100 * smallest_subnormal}, // exact: subnormal
};

// These must follow the order of elements, since the cases and rules find their readout by them.
constexpr int left_altitude = 8;  // element indices: root first
constexpr int right_altitude = 9;
constexpr int speed = 10;
constexpr int mach = 11;

// out is a reference to the caller's pointer, so each call carries on where the last one stopped.
// The array's length is deduced, and nothing here checks the room left in the target.
template <size_t N>
constexpr void add_cases(FormatCase *&out, int readout, const TextCase (&cases)[N]) {
    for (const TextCase &c : cases)
        *out++ = {readout, c.value, c.text, c.returned};
}

// The null text tells the checker to have wsprintfA produce the expected text from the format and
// number given last. The value itself is expected back, as the altitude readouts neither scale nor
// limit it.
template <size_t N>
constexpr void add_low_bits(FormatCase *&out, int readout, const LowBitsCase (&cases)[N]) {
    for (const LowBitsCase &c : cases)
        *out++ = {readout, c.value, nullptr, c.value, "%05d", c.number};
}

// Covers each whole number from -999 to -1 once, again with a null text.
constexpr void add_short_negatives(FormatCase *&out, int readout) {
    for (int n = first_short_negative; n < first_short_negative + short_negative_count; ++n) {
        // Odd numbers get a fraction pointing away from zero, so that dropping it leads back to n:
        // -999 is tested as -999.25. Adding 0.25 instead would turn -1 into -0.75, which drops to
        // 0. For odd negative n the remainder is -1, which still counts as true.
        const double value = n - (n % 2 ? 0.25 : 0.0);
        *out++ = {readout, value, nullptr, value, "%05d", n};
    }
}

// Filled during compilation, so a case that overran the array would stop the build.
constexpr auto formats = [] {
    // The size must match the calls below term by term: the altitude tables and the short
    // negatives count twice, once for each altitude readout, and speed and mach once. A term too
    // many would leave blank cases at the end, naming element 0.
    std::array<FormatCase, 2 * (std::size(altitude_cases) + std::size(altitude_edges) +
                                short_negative_count) +
                               std::size(speed_cases) + std::size(mach_cases)>
        all{};
    // The add functions move this pointer along; their order decides just the order of the cases.
    FormatCase *out = all.data();
    add_cases(out, left_altitude, altitude_cases);
    add_cases(out, right_altitude, altitude_cases);
    add_low_bits(out, left_altitude, altitude_edges);
    add_low_bits(out, right_altitude, altitude_edges);
    add_short_negatives(out, left_altitude);
    add_short_negatives(out, right_altitude);
    add_cases(out, speed, speed_cases);
    add_cases(out, mach, mach_cases);
    return all;
}();

// Each row restates in general form what the case tables fix by example, so the two must change
// together. The altitudes keep signed 32 bits, speed is capped at 450, and mach alone is scaled by
// 100.
constexpr ReadoutRule rules[] = {
    {left_altitude, infinity, false, true, "%05d"},
    {right_altitude, infinity, false, true, "%05d"},
    {speed, 450, false, false, "%03d"},
    {mach, infinity, true, false, ".%02d"},
};

} // namespace

// The designated initialisers must stay in the order in which ModuleExpectation declares its
// members. The spans only point at the arrays above and take their lengths from them, so a new
// table row needs no count changed here.
const ModuleExpectation mode_module = {
    .module_name = "taviron.AP_A",
    .gauge_name = "taviron AP_A by Ostel",
    .width = 319,
    .elements = elements,
    .areas = areas,
    .clicks = clicks,
    .formats = formats,
    .rules = rules,
};
