#!/usr/bin/env bash
# How long "gaugebench check" takes, as a ratio to the floor: a Windows
# program that does nothing (build/benchmarks/trivial_program.exe), timed side
# by side in the same rounds, under the same wine prefix with its server kept
# running. Prints the median of each command over the rounds and its ratio to
# the floor's median. Run it after ./test.sh (or a build with the tests), on an
# idle machine.
# Usage: benchmarks/check_latency.sh [rounds (default 20)]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds=${1:-20}
export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
floor="$root/build/benchmarks/trivial_program.exe"
tool="$root/dist/gaugebench.exe"
b="Z:$root/dist/taviron.AP_B.gau"
a="Z:$root/dist/taviron.AP_A.gau"
for file in "$floor" "$tool"; do
    [ -f "$file" ] || { echo "check_latency: $file is missing; run ./test.sh first" >&2; exit 2; }
done

# One server for the whole run; the first program of its session gets null
# streams, so that wine's own processes hold none of ours.
wineserver -p60 </dev/null >/dev/null 2>&1 || true  # one may run already
wine "$floor" </dev/null >/dev/null 2>&1

names=("floor" "check, 1 module" "check, 2 modules" "check --in-process, 1 module")
commands=("$floor" "$tool check $b" "$tool check $b $a" "$tool check --in-process $b")
declare -A times
for ((r = 0; r < rounds; ++r)); do
    for i in "${!commands[@]}"; do
        start=$(date +%s%N)
        wine ${commands[$i]} </dev/null >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times[$i]+="$(( (end - start) / 1000 )) "
    done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
floor_us=$(echo "${times[0]}" | median)
printf '%-32s %10s %8s\n' "command ($rounds rounds)" "median" "ratio"
for i in "${!commands[@]}"; do
    us=$(echo "${times[$i]}" | median)
    printf '%-32s %8.3f s %7.2fx\n' "${names[$i]}" "$(echo "$us / 1000000" | bc -l)" \
        "$(echo "$us / $floor_us" | bc -l)"
done
