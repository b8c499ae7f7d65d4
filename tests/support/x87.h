// The x87 control word, which a host may leave in any state.
#pragma once

#include <stdint.h>

inline uint16_t read_x87_control() {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

inline void write_x87_control(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw) : "memory"); }

// Control words with every exception masked, one per rounding mode and
// precision: rounding in bits 10-11, precision in bits 8-9 (bit 6 always reads 1).
struct X87Mode {
    uint16_t control;
    const char *name;
};

inline constexpr X87Mode x87_modes[] = {
    {0x007F, "nearest, 24-bit"}, {0x027F, "nearest, 53-bit"}, {0x037F, "nearest, 64-bit"},
    {0x047F, "down, 24-bit"},    {0x067F, "down, 53-bit"},    {0x077F, "down, 64-bit"},
    {0x087F, "up, 24-bit"},      {0x0A7F, "up, 53-bit"},      {0x0B7F, "up, 64-bit"},
    {0x0C7F, "toward zero, 24-bit"}, {0x0E7F, "toward zero, 53-bit"}, {0x0F7F, "toward zero, 64-bit"},
};
