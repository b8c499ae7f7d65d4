#!/usr/bin/env bash
# Fails with a clear message when the installed CMake is older than the one
# that the top-level CMakeLists.txt asks for (its cmake_minimum_required).
# Usage: scripts/check_cmake_version.sh
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\)).*/\1/p' CMakeLists.txt)
if [ -z "$wanted" ]; then
    echo "error: CMakeLists.txt names no cmake_minimum_required version" >&2
    exit 1
fi
if ! command -v cmake >/dev/null 2>&1; then
    echo "error: cmake is not installed; the build needs CMake $wanted or newer" >&2
    exit 1
fi
installed=$(cmake --version | sed -n 's/^cmake version \([0-9][0-9.]*\).*/\1/p')
# The older of the two, compared field by field as version numbers.
older=$(printf '%s\n%s\n' "$wanted" "$installed" | sort -t. -k1,1n -k2,2n -k3,3n | head -n 1)
if [ -z "$installed" ] || { [ "$older" = "$installed" ] && [ "$installed" != "$wanted" ]; }; then
    echo "error: the build needs CMake $wanted or newer, and ${installed:-an unreadable version} is installed" >&2
    echo "       (on Debian 11 or Ubuntu 20.04: take cmake from backports or from cmake.org)" >&2
    exit 1
fi
