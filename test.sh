#!/usr/bin/env bash
# Builds the modules, the bench and the tests, then runs every test under wine.
set -euo pipefail
cd "$(dirname "$0")"
trap 'echo "error: the build or a test failed; the messages above say which" >&2' ERR

echo "==> Checking the build and test tools"
scripts/ensure_packages.sh cmake ninja-build make g++ g++-mingw-w64-i686 binutils-mingw-w64-i686 lld-19 \
    wine wine32:i386 fonts-liberation xvfb xdotool x11-apps python3 chromium

scripts/check_cmake_version.sh

echo "==> Configuring (build/) with the tests"
scripts/configure_build.sh -DCMAKE_BUILD_TYPE=Release -DGAUGE_BUILD_TESTS=ON

# The tests' wine prefix boots beside the build instead of at the start of the
# tests, where nearly every test would wait for it; the tests' own set-up then
# finds it made. Whatever happens to the build, the boot is waited for, so
# that it outlives nothing.
echo "==> Making the tests' wine prefix (build/wineprefix), beside the build"
tests/support/wine_prefix.sh prepare "$PWD/build/wineprefix" > build/wineprefix.log 2>&1 &
booting=$!
trap 'wait "$booting" || true' EXIT

echo "==> Building"
cmake --build build --parallel "$(nproc)"

if wait "$booting"; then
    # The launcher's own prefix, which the tests run ./gaugebench in, is made
    # by the same recipe: unless it is made, it is a copy of the tests', in a
    # second instead of a second boot while the tests wait for it.
    if [ ! -f build/gaugebench-wine/.gaugebench-ready ]; then
        tests/support/wine_prefix.sh copy "$PWD/build/wineprefix" "$PWD/build/gaugebench-wine" &&
            touch build/gaugebench-wine/.gaugebench-ready
    fi
else
    echo "the wine prefix was not made (build/wineprefix.log says why); the tests try again"
fi

# Most of a test's time is spent waiting for wine, so more tests run at once
# than there are processors.
echo "==> Running the tests"
ctest --test-dir build --output-on-failure --parallel "$(( $(nproc) * 3 ))"
