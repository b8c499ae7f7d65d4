#!/usr/bin/env bash
# Builds both gauge modules into dist/, first installing what the build needs.
set -euo pipefail
cd "$(dirname "$0")"
trap 'echo "error: the build failed; the messages above say why" >&2' ERR

echo "==> Checking the build tools"
scripts/ensure_packages.sh cmake ninja-build make g++ g++-mingw-w64-i686 binutils-mingw-w64-i686 lld-19

scripts/check_cmake_version.sh

echo "==> Configuring (build/)"
scripts/configure_build.sh -DCMAKE_BUILD_TYPE=Release

echo "==> Building"
cmake --build build --parallel "$(nproc)"

echo "==> Done: the modules, the release archive and gaugebench are in dist/"
ls -l dist/*.gau dist/*.zip dist/gaugebench.exe
