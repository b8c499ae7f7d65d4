#include "x87_call.h"

#include <windows.h>

#include <stddef.h>
#include <stdio.h>
#include <string.h>

CallInProgress call_in_progress;

void call_formatter(ReadoutCallback formatter, X87Call &call) {
    // The call's record is reached through esi and the formatter through edi,
    // which a __stdcall routine keeps; the pushes move esp, so nothing is
    // addressed relative to it. Every register of the x87 stack is declared
    // clobbered, so the stack is empty when the formatter is called.
    asm volatile("fnstcw %c[saved](%%esi)\n\t"
                 "fnclex\n\t"
                 "fldcw %c[control](%%esi)\n\t"
                 "pushl %c[high](%%esi)\n\t"
                 "pushl %c[low](%%esi)\n\t"
                 "call *%%edi\n\t"
                 "fnstcw %c[control_after](%%esi)\n\t"
                 "fnstsw %c[status_after](%%esi)\n\t"
                 "fstpt %c[result](%%esi)\n\t"
                 "fnstenv %c[environment](%%esi)\n\t"
                 "fnclex\n\t"
                 "fldcw %c[saved](%%esi)"
                 :
                 : "S"(&call), "D"(formatter), [saved] "i"(offsetof(X87Call, saved_control)),
                   [control] "i"(offsetof(X87Call, control)), [low] "i"(offsetof(X87Call, argument)),
                   [high] "i"(offsetof(X87Call, argument) + 4),
                   [control_after] "i"(offsetof(X87Call, control_after)),
                   [status_after] "i"(offsetof(X87Call, status_after)),
                   [result] "i"(offsetof(X87Call, result)), [environment] "i"(offsetof(X87Call, environment))
                 : "eax", "ecx", "edx", "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)",
                   "st(6)", "st(7)");
}

uint16_t tag_after(const X87Call &call) {
    uint16_t tag;
    memcpy(&tag, call.environment + 8, sizeof tag); // control, status, tag: 4 bytes each
    return tag;
}

namespace {

LONG CALLBACK fault_report(EXCEPTION_POINTERS *info) {
    const CallInProgress &c = call_in_progress;
    fprintf(stderr, "fault %#lx", info->ExceptionRecord->ExceptionCode);
    if (c.call)
        fprintf(stderr, " while %s's %s formatted %08lx%08lx under control word %#06x", c.module, c.readout,
                static_cast<unsigned long>(c.call->argument[1]), static_cast<unsigned long>(c.call->argument[0]),
                c.call->control);
    fputc('\n', stderr);
    fflush(stderr);
    ExitProcess(3);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void report_faults() { AddVectoredExceptionHandler(1, fault_report); }
