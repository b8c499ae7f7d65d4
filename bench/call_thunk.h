// The one instruction sequence that calls module code: a thunk that pushes
// the arguments as __stdcall takes them, calls, and compares what the x86
// calling conventions promise the caller with what it was before the call:
// the direction flag clear, ebx, esi, edi and ebp kept, the stack pointer
// where __stdcall leaves it (the arguments popped), the x87 control word and
// MXCSR unchanged, the x87 stack empty after a routine and holding one value
// after a callback that returns a double. Whatever the code left, the thunk
// puts the state back before any code of the bench runs again, so that a
// module that broke a rule is reported at the call that broke it instead of
// faulting or looping in the bench's own code later.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

namespace bench {

// Calls `code` with `args` (args[0] pushed last, as a C prototype lists
// them; a double is two words, its low one first). Its x87 result when
// `returns_double`, else 0. What the code left changed is written, as the
// reports say it after the call's name ("returned with the direction flag
// set"), into the note that the guarded call in progress on this thread set
// (note_broken_conventions_in); the first such finding of the call is kept.
double call_module_code(const void *code, std::initializer_list<uint32_t> args,
                        bool returns_double);

// The note call_module_code writes into; returns the one it replaces.
std::string *note_broken_conventions_in(std::string *note);

// The thunk finds its frame through a thread-local slot of the bench's own,
// taken as the program starts, before any module loads. Empty while it has
// one; else why not ("the bench has no thread-local slot for its call
// thunk: ..."): no module code can be called, by the bench's own failure.
std::string thunk_failure();

// The CPU state the bench runs with, taken before a guarded call and put back
// after a call that ended by a jump (a fault, a stop) instead of a return.
struct CpuState {
    uint16_t fpu_control = 0;
    uint32_t mxcsr = 0;
    void *thunk_slot = nullptr; // the innermost thunk's frame on this thread
};
CpuState save_cpu_state();
void restore_cpu_state(const CpuState &state);

} // namespace bench
