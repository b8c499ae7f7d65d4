#!/bin/sh
# make_delay_library.sh <toolchain prefix> <DLL name> <import library> <out.a>
#
# A delay-import library of every function of a system import library: a
# program linked with it loads the DLL at its first call of one of them, not
# at its start. dlltool writes it; its tables are then moved out of the
# .idata sections, which GNU ld lays out as the program's own import table
# and where it leaves a delay-loaded function's first address zero on i386.
set -eu
tools=$1 dll=$2 library=$3 out=$4
work="$out.parts"
rm -rf "$work" && mkdir -p "$work"
{
    echo "LIBRARY $dll"
    echo "EXPORTS"
    "${tools}nm" "$library" 2>/dev/null | sed -n 's/^.* I __imp__//p' | sort -u
} >"$work/exports.def"
"${tools}dlltool" --input-def "$work/exports.def" --dllname "$dll" --output-delaylib "$work/delay.a"
"${tools}objcopy" \
    --rename-section '.idata$2=.data$delay2' --rename-section '.idata$4=.data$delay4' \
    --rename-section '.idata$5=.data$delay5' --rename-section '.idata$6=.data$delay6' \
    --rename-section '.idata$7=.data$delay7' "$work/delay.a" "$out"
rm -rf "$work"
