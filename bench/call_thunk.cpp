// The call thunk (call_thunk.h). After the module's code returns, no
// register but eip can be trusted: the thunk finds its frame through a
// thread-local slot read over fs (the TEB's TLS slots), takes the stack
// pointer back from the frame, records what it finds and only then runs
// instructions that need a stack. The x87 state is read with fnstenv (which
// also masks every x87 exception, so that nothing traps while the thunk
// clears up), any pending exception is cleared, and the unit is
// reinitialised with the control word it had before the call.
#include "call_thunk.h"

#include <windows.h>

#include <cpuid.h>
#include <stddef.h>
#include <stdio.h>

#include <vector>

namespace bench {

struct Registers {
    uint32_t ebx, esi, edi, ebp, esp, flags, mxcsr, fpu_control;
};

// What the thunk reads and writes; the offsets are the assembly's.
struct ThunkFrame {
    const void *code;        // 0
    const uint32_t *args;    // 4
    uint32_t words;          // 8
    uint32_t returns_double; // 12
    uint32_t saved_esp;      // 16: the thunk's own stack, its registers pushed
    ThunkFrame *outer;       // 20: the slot's value before this call
    uint32_t sse;            // 24: MXCSR is read only on a CPU that has it
    uint32_t unused;         // 28
    double result;           // 32
    Registers before;        // 40
    Registers after;         // 72
    uint32_t fpu_env[7];     // 104: fnstenv after the call
};
static_assert(offsetof(ThunkFrame, saved_esp) == 16 && offsetof(ThunkFrame, outer) == 20 &&
              offsetof(ThunkFrame, sse) == 24 && offsetof(ThunkFrame, result) == 32 &&
              offsetof(ThunkFrame, before) == 40 && offsetof(ThunkFrame, after) == 72 &&
              offsetof(ThunkFrame, fpu_env) == 104);

constexpr uint32_t direction_flag = 0x400;

} // namespace bench

// The offset within the TEB (fs) of the thread-local slot that holds the
// innermost thunk frame of the thread.
extern "C" {
uint32_t bench_thunk_slot = 0;
}
extern "C" void __cdecl bench_thunk(bench::ThunkFrame *frame);


asm(R"(
    .text
    .globl _bench_thunk
_bench_thunk:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    movl %esp, 16(%eax)
    movl _bench_thunk_slot, %ecx
    movl %fs:(%ecx), %edx
    movl %edx, 20(%eax)
    movl %eax, %fs:(%ecx)
    movl 8(%eax), %ecx
    movl 4(%eax), %edx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%edx,%ecx,4)
    jmp 1b
2:  movl %ebx, 40(%eax)
    movl %esi, 44(%eax)
    movl %edi, 48(%eax)
    movl %ebp, 52(%eax)
    movl %esp, 56(%eax)
    pushfl
    popl %ecx
    movl %ecx, 60(%eax)
    cmpl $0, 24(%eax)
    je 3f
    stmxcsr 64(%eax)
3:  fnstcw 68(%eax)
    call *(%eax)
    movl _bench_thunk_slot, %ecx
    movl %fs:(%ecx), %ecx
    movl %ebx, 72(%ecx)
    movl %esi, 76(%ecx)
    movl %edi, 80(%ecx)
    movl %ebp, 84(%ecx)
    movl %esp, 88(%ecx)
    movl 16(%ecx), %esp
    pushfl
    popl %edx
    movl %edx, 92(%ecx)
    cld
    fnstenv 104(%ecx)
    fnclex
    cmpl $0, 24(%ecx)
    je 4f
    stmxcsr 96(%ecx)
    ldmxcsr 64(%ecx)
4:  cmpl $0, 12(%ecx)
    je 5f
    fstpl 32(%ecx)
5:  fninit
    fldcw 68(%ecx)
    movl 20(%ecx), %edx
    movl _bench_thunk_slot, %eax
    movl %edx, %fs:(%eax)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

namespace bench {

namespace {

bool cpu_has_sse() {
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE) != 0;
    }();
    return has;
}

// The slot TlsAlloc gave; TLS_OUT_OF_INDEXES, and its error, when it gave none.
DWORD slot_index = TLS_OUT_OF_INDEXES;
DWORD slot_error = 0;

// The TEB offset of a TLS slot of the bench's own: TlsSlots, the first 64,
// start at 0xE10; the thunk reads no other. 0 when the bench has none.
uint32_t thunk_slot_offset() {
    static const uint32_t offset = [] {
        slot_index = TlsAlloc();
        slot_error = GetLastError();
        return slot_index < 64 ? 0xE10 + 4 * slot_index : 0;
    }();
    bench_thunk_slot = offset;
    return offset;
}

// Taken as the program starts: a module that takes TLS slots of its own,
// however many, never takes the bench's.
[[maybe_unused]] const uint32_t slot_taken_at_start = thunk_slot_offset();

unsigned x87_values(uint32_t tag_word) {
    unsigned n = 0;
    for (int r = 0; r < 8; ++r)
        n += ((tag_word >> (2 * r)) & 3) != 3;
    return n;
}

std::string hex4(uint32_t v) {
    char text[16];
    snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(v & 0xFFFF));
    return text;
}

std::string hex8(uint32_t v) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
    return text;
}

std::string values_text(unsigned n) {
    return n == 0 ? "no value" : n == 1 ? "1 value" : std::to_string(n) + " values";
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

std::string what_changed(const ThunkFrame &f) {
    std::vector<std::string> found;
    if (f.after.flags & direction_flag)
        found.push_back("the direction flag set");
    std::vector<std::string> registers;
    if (f.after.ebx != f.before.ebx)
        registers.push_back("ebx");
    if (f.after.esi != f.before.esi)
        registers.push_back("esi");
    if (f.after.edi != f.before.edi)
        registers.push_back("edi");
    if (f.after.ebp != f.before.ebp)
        registers.push_back("ebp");
    if (!registers.empty())
        found.push_back(listed(registers) + " changed");
    const uint32_t expected_esp = f.before.esp + 4 * f.words;
    if (f.after.esp != expected_esp) {
        const int32_t off = static_cast<int32_t>(f.after.esp - expected_esp);
        found.push_back("the stack pointer " + std::to_string(off < 0 ? -off : off) + " bytes " +
                        (off < 0 ? "below" : "above") + " where __stdcall leaves it (it pops " +
                        std::to_string(4 * f.words) + " bytes of arguments)");
    }
    const uint32_t control = f.fpu_env[0] & 0xFFFF;
    if (control != (f.before.fpu_control & 0xFFFF))
        found.push_back("the x87 control word changed from " + hex4(f.before.fpu_control) + " to " +
                        hex4(control));
    const unsigned values = x87_values(f.fpu_env[2]);
    const unsigned expected = f.returns_double ? 1 : 0;
    if (values != expected)
        found.push_back(values_text(values) + " on the x87 stack, expected " +
                        (expected ? "1" : "none"));
    if (f.sse && f.after.mxcsr != f.before.mxcsr)
        found.push_back("MXCSR changed from " + hex8(f.before.mxcsr) + " to " + hex8(f.after.mxcsr));
    return found.empty() ? std::string() : "returned with " + listed(found);
}

} // namespace

thread_local std::string *broken_note = nullptr;

std::string *note_broken_conventions_in(std::string *note) {
    std::string *const replaced = broken_note;
    broken_note = note;
    return replaced;
}

double call_module_code(const void *code, std::initializer_list<uint32_t> args,
                        bool returns_double) {
    ThunkFrame frame = {};
    frame.code = code;
    frame.args = args.begin();
    frame.words = static_cast<uint32_t>(args.size());
    frame.returns_double = returns_double;
    frame.sse = cpu_has_sse();
    if (!thunk_slot_offset())
        return 0; // never met: every guarded call is refused first (thunk_failure)
    bench_thunk(&frame);
    if (broken_note && broken_note->empty())
        *broken_note = what_changed(frame);
    return returns_double ? frame.result : 0;
}

std::string thunk_failure() {
    if (thunk_slot_offset())
        return "";
    if (slot_index == TLS_OUT_OF_INDEXES)
        return "the bench has no thread-local slot for its call thunk: TlsAlloc failed with error " +
               std::to_string(slot_error);
    return "the bench has no thread-local slot for its call thunk: TlsAlloc gave slot " +
           std::to_string(slot_index) + ", past the first 64 that the thunk reads";
}

CpuState save_cpu_state() {
    CpuState state;
    __asm__ volatile("fnstcw %0" : "=m"(state.fpu_control));
    if (cpu_has_sse())
        __asm__ volatile("stmxcsr %0" : "=m"(state.mxcsr));
    if (const uint32_t offset = thunk_slot_offset())
        __asm__ volatile("movl %%fs:(%1), %0" : "=r"(state.thunk_slot) : "r"(offset));
    return state;
}

void restore_cpu_state(const CpuState &state) {
    __asm__ volatile("cld\n\tfnclex\n\tfninit\n\tfldcw %0" : : "m"(state.fpu_control) : "memory");
    if (cpu_has_sse())
        __asm__ volatile("ldmxcsr %0" : : "m"(state.mxcsr) : "memory");
    if (const uint32_t offset = thunk_slot_offset())
        __asm__ volatile("movl %0, %%fs:(%1)" : : "r"(state.thunk_slot), "r"(offset) : "memory");
}

} // namespace bench
