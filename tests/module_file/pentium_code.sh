#!/bin/sh
# Fails if the code of a module holds an instruction that the first Pentium
# does not have: the P6 conditional moves and flag-setting float compares,
# long NOPs, MMX, SSE and later (an SSE instruction either names an xmm
# register or is one of the few listed by mnemonic). rdtsc and cmpxchg8b are
# Pentium instructions and pass.
# Usage: pentium_code.sh <objdump> <module>
objdump=$1
module=$2

if [ -z "$objdump" ]; then
    echo "pentium_code: no objdump was given (CMAKE_OBJDUMP is empty); install binutils-mingw-w64-i686" >&2
    exit 2
fi
if ! command -v "$objdump" >/dev/null 2>&1; then
    echo "pentium_code: objdump '$objdump' not found; install binutils-mingw-w64-i686" >&2
    exit 2
fi
if [ ! -f "$module" ]; then
    echo "pentium_code: module '$module' not found" >&2
    exit 2
fi

listing=$("$objdump" -d "$module") || {
    echo "pentium_code: '$objdump -d $module' failed" >&2
    exit 2
}

# Instruction lines look like "  401000:<TAB>8b 45 08 <TAB>mov    0x8(%ebp),%eax".
instructions=$(printf '%s\n' "$listing" | grep -E '^ *[0-9a-f]+:	')
if [ -z "$instructions" ]; then
    echo "pentium_code: no instructions in the disassembly of '$module'" >&2
    exit 2
fi

mnemonic='(cmov[a-z]*|fcmov[a-z]*|f(u)?comip?|fisttp[a-z]*|nop[wl]|sysenter|sysexit|rdpmc'
mnemonic="$mnemonic|emms|femms|fxsave|fxrstor|[ls]dmxcsr|[lms]fence|clflush[a-z]*|movnti|prefetch[a-z0-9]*"
mnemonic="$mnemonic|cvt[a-z0-9]*|popcnt|lzcnt|tzcnt|movbe|crc32[a-z]*)"
offending=$(printf '%s\n' "$instructions" | grep -E \
    -e "	(lock |rep[a-z]* |data16 |cs |ds |es |ss |fs |gs )*$mnemonic( |\$)" \
    -e '%(x|y|z)mm[0-9]+|%mm[0-7]|%k[0-7]')

if [ -n "$offending" ]; then
    echo "pentium_code: '$module' uses instructions the Pentium does not have:" >&2
    printf '%s\n' "$offending" >&2
    exit 1
fi
count=$(printf '%s\n' "$instructions" | wc -l)
echo "pentium_code: $count instructions of '$module', all Pentium instructions"
