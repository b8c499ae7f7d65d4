// What each module must show the host, written out from the panels' tables so
// that one test program checks either module.
#pragma once

#include <stdint.h>

#include <limits>
#include <span>

inline constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

// Where a conversion to an integer breaks first.
inline constexpr double two_63 = 9223372036854775808.0;
inline constexpr double below_two_63 = 9223372036854774784.0; // the largest double below 2^63
inline constexpr double two_53 = 9007199254740992.0;
inline constexpr double two_52 = 4503599627370496.0;
inline constexpr double two_32 = 4294967296.0;
inline constexpr double two_31 = 2147483648.0;
inline constexpr double below_one = 0.9999999999999999;        // the largest double below 1
inline constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();

struct ExpectedElement {
    const char *name;
    uint32_t kind;            // 0 static image, 2 string, 4 icon
    int32_t resource_id;
    int32_t x, y;
    uint32_t image_flags;
    uint32_t special_flags;
    uint32_t variable_id;     // the first source; 0 for the root
    int32_t width, height;    // readouts only
    uint32_t char_count;      // readouts only
};

struct ExpectedArea {
    uint32_t kind;
    int32_t x, y, width, height;
    int32_t cursor;
    uint32_t help_id;
    uint32_t mouse_flags;
    uint32_t event_id;
};

// A click at a gauge pixel: the area list index of the group it should find
// (-1 = none, 0 = the root area alone) and the event it sends (0 = none).
struct ClickCase {
    int32_t x, y;
    int group;
    uint32_t event_id;
    const char *what;
};

// One call of a readout's formatter. A null text means: whatever wsprintfA
// itself writes for format and number.
struct FormatCase {
    int readout;              // element index of the readout (the root is 0)
    double value;
    const char *text;
    double returned;
    const char *format = nullptr;
    int32_t number = 0;
};

// How a readout turns a value into its text and result, for the sweep that
// checks each formatter against the x87 unit's own arithmetic.
struct ReadoutRule {
    int readout;          // element index of the readout
    double limit;         // a value above it shows and returns the limit; infinity = none
    bool hundredths;      // shows and returns the value times 100, the nearest 64-bit float
    bool signed_low_32;   // keeps the low 32 bits, signed; else the low 16, unsigned
    const char *format;   // the wsprintfA format of the text
};

struct ModuleExpectation {
    const char *module_name;
    const char *gauge_name;
    uint32_t width;
    std::span<const ExpectedElement> elements; // root first, then its children
    std::span<const ExpectedArea> areas;
    std::span<const ClickCase> clicks;
    std::span<const FormatCase> formats;
    std::span<const ReadoutRule> rules;
};

extern const ModuleExpectation heading_module;
extern const ModuleExpectation mode_module;

// The expectation for a module name; null if there is none.
const ModuleExpectation *expectation_for(const char *module_name);
