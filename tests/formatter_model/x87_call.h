// Calls a readout formatter as a host with its own x87 state would, with no
// compiler-made copy of the argument or the result in between: the argument
// is pushed as two 32-bit words, the result stored from st(0) as 80 bits.
// (A copy through an x87 load and store would itself quiet a signalling NaN
// and raise invalid, or raise denormal for a subnormal.)
#pragma once

#include <stdint.h>

#include "gauge_frame.h"

struct X87Call {
    uint32_t argument[2];     // in: the 64-bit float's bits, low word first
    uint16_t control;         // in: the control word in force for the call
    uint16_t saved_control;   // the caller's, put back afterwards
    uint16_t control_after;   // out: as the formatter left it
    uint16_t status_after;    // out: exception flags and the rest, as left
    uint8_t result[10];       // out: st(0) on return, stored as 80 bits
    uint8_t environment[28];  // out: x87 state once the result is stored
};

// Clears the exception flags, sets call.control, calls the formatter, reads
// the state it left and stores its result; then the caller's control word is
// in force again and no flag is left set.
void call_formatter(ReadoutCallback formatter, X87Call &call);

// x87 tag word once the result is stored: 0xFFFF when the formatter left
// exactly one value (its result) on the register stack.
uint16_t tag_after(const X87Call &call);

// The exception flags (invalid, denormal, zero divide, overflow, underflow,
// precision), stack fault and error summary bits of a status word.
inline constexpr uint16_t x87_flag_bits = 0x00FF;

// What is being called, for the fault report below.
struct CallInProgress {
    const char *module;
    const char *readout;
    const X87Call *call;
};
extern CallInProgress call_in_progress;

// Makes a fault inside a call (an unmasked exception the formatter raised)
// end the program with a message that names the call in progress.
void report_faults();
