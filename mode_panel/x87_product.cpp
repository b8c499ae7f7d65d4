#include "x87_product.h"

#include <stdint.h>

namespace {

constinit const double hundred = 100.0;

// Control word fields: precision control in bits 8-9, rounding control in
// bits 10-11. Precision 2 is the 53-bit significand of a 64-bit float and
// rounding 0 the nearest; the exception masks and the rest stay as the caller
// set them.
constexpr uint32_t keep_caller_bits = 0xF0FF;
constexpr uint32_t nearest_53_bits = 0x0200;

} // namespace

// The multiply rounds once, to nearest, to a 64-bit float's significand, and
// the store to memory then rounds nothing more: a product too small for a
// normal 64-bit float comes from a subnormal value, whose hundredfold is exact.
// Everything from the switch of control word to its restore is one asm
// sequence, so the compiler can neither move the multiply out of it nor keep
// the product in a register.
double times_100_nearest(double value) {
    uint16_t caller_word;
    uint16_t multiply_word;
    uint32_t scratch;
    double product;
    asm volatile("fnstcw %[caller]\n\t"
                 "movzwl %[caller], %[scratch]\n\t"
                 "andl %[keep], %[scratch]\n\t"
                 "orl %[set], %[scratch]\n\t"
                 "movw %w[scratch], %[multiply]\n\t"
                 "fldcw %[multiply]\n\t"
                 "fldl %[value]\n\t"
                 "fmull %[factor]\n\t"
                 "fstpl %[product]\n\t"
                 "fldcw %[caller]"
                 : [caller] "=m"(caller_word), [multiply] "=m"(multiply_word),
                   [product] "=m"(product), [scratch] "=&r"(scratch)
                 : [value] "m"(value), [factor] "m"(hundred), [keep] "i"(keep_caller_bits),
                   [set] "i"(nearest_53_bits)
                 : "st(7)", "cc", "memory"); // one stack slot is pushed and popped
    return product;
}
