#!/usr/bin/env bash
# Links one gauge module from a g++-style link line with Debian's LLVM linker
# in MinGW mode, which lays the file out as the Windows compilers of the
# host's era did: five sections, with the export directory and the import
# directory and its address table merged into .rdata, and the file's
# checksum set (/release). The GNU linker cannot merge those (it takes
# exports only from a section named .edata).
#
# A module that brings a GNU linker script (a .ld file on the line) is linked
# by the g++ driver as it stands, since the LLVM linker reads no scripts.
#
# Usage: link_gauge_module.sh <ld.lld> <g++> <output> <link argument>...
set -euo pipefail
lld=$1
cxx=$2
output=$3
shift 3

for argument in "$@"; do
    if [[ "$argument" == *.ld ]]; then
        exec "$cxx" -shared -o "$output" "$@"
    fi
done

# The import libraries (libuser32.a and its siblings) lie where the driver
# finds them.
library_dir=$(dirname "$("$cxx" -print-file-name=libuser32.a)")

lld_arguments=()
for argument in "$@"; do
    case "$argument" in
    -Wl,*)
        # -Wl,a,b hands a and b to the linker.
        IFS=, read -r -a words <<< "${argument#-Wl,}"
        lld_arguments+=("${words[@]}")
        ;;
    -nostdlib | -shared)
        # The driver's own: the linker gets no start-up files or default
        # libraries anyway, and --shared comes below.
        ;;
    *)
        lld_arguments+=("$argument")
        ;;
    esac
done

exec "$lld" -m i386pe --shared -o "$output" "${lld_arguments[@]}" \
    -L "$library_dir" -Xlink=/merge:.edata=.rdata -Xlink=/merge:.idata=.rdata \
    -Xlink=/release
