#!/usr/bin/env bash
# Configures the build tree build/ for Ninja with the given CMake options.
# CMake refuses a tree configured for another generator, so a tree left by
# one (the Makefiles of earlier builds) is cleared first; the wine prefixes
# in it are kept.
# Usage: scripts/configure_build.sh [-D<option>=<value>]...
set -euo pipefail
cd "$(dirname "$0")/.."

generator=Ninja
if [ -f build/CMakeCache.txt ]; then
    made_for=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/CMakeCache.txt)
    if [ "$made_for" != "$generator" ]; then
        echo "==> build/ was configured for '$made_for'; clearing it for $generator (its wine prefixes stay)"
        find build -mindepth 1 -maxdepth 1 ! -name 'wineprefix*' ! -name 'gaugebench-wine' ! -name 'gaugebench-wine-display*' \
            -exec rm -rf {} +
    fi
fi
cmake -S . -B build -G "$generator" "$@" >/dev/null
