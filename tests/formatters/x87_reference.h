// The x87 unit's own answers, as a Pentium gives them, for the sweep that
// checks the formatters: a store with the rounding set to truncate, and a
// multiply rounded once to a 64-bit float. Each sets its own control word
// and puts the caller's back; the flags it raises are cleared.
#pragma once

#include <stdint.h>

// Truncated toward zero; not-a-number, the infinities and whatever does not
// fit give the unit's integer indefinite, -2^63 (the invalid exception is
// masked).
inline int64_t x87_truncate(double value) {
    uint16_t caller, truncate;
    int64_t result;
    asm volatile("fnstcw %[caller]\n\t"
                 "movw %[caller], %%ax\n\t"
                 "orw $0x0C3F, %%ax\n\t" // rounding toward zero, every exception masked
                 "movw %%ax, %[truncate]\n\t"
                 "fldcw %[truncate]\n\t"
                 "fldl %[value]\n\t"
                 "fistpll %[result]\n\t"
                 "fnclex\n\t"
                 "fldcw %[caller]"
                 : [caller] "=m"(caller), [truncate] "=m"(truncate), [result] "=m"(result)
                 : [value] "m"(value)
                 : "ax", "st", "memory");
    return result;
}

// value x 100, rounded once to the nearest 64-bit float.
inline double x87_times_100(double value) {
    static const double hundred = 100.0;
    uint16_t caller, nearest;
    double result;
    asm volatile("fnstcw %[caller]\n\t"
                 "movw %[caller], %%ax\n\t"
                 "andw $0xF0C0, %%ax\n\t"
                 "orw $0x023F, %%ax\n\t" // 53-bit precision, nearest, every exception masked
                 "movw %%ax, %[nearest]\n\t"
                 "fldcw %[nearest]\n\t"
                 "fldl %[value]\n\t"
                 "fmull %[hundred]\n\t"
                 "fstpl %[result]\n\t"
                 "fnclex\n\t"
                 "fldcw %[caller]"
                 : [caller] "=m"(caller), [nearest] "=m"(nearest), [result] "=m"(result)
                 : [value] "m"(value), [hundred] "m"(hundred)
                 : "ax", "st", "memory");
    return result;
}
