#!/usr/bin/env bash
# Builds the modules, the bench and the tests, then runs every test under wine.
set -euo pipefail
cd "$(dirname "$0")"
trap 'echo "error: the build or a test failed; the messages above say which" >&2' ERR

echo "==> Checking the build and test tools"
scripts/ensure_packages.sh cmake ninja-build make g++ g++-mingw-w64-i686 binutils-mingw-w64-i686 lld-19 \
    wine wine32:i386 fonts-liberation xvfb xdotool x11-apps python3

scripts/check_cmake_version.sh

echo "==> Configuring (build/) with the tests"
scripts/configure_build.sh -DCMAKE_BUILD_TYPE=Release -DGAUGE_BUILD_TESTS=ON

echo "==> Building"
cmake --build build --parallel "$(nproc)"

echo "==> Running the tests"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
