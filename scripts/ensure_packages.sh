#!/usr/bin/env bash
# Installs, through apt-get, whichever of the named Debian packages are missing.
# A name of the form pkg:i386 also turns on the i386 architecture first.
# Usage: scripts/ensure_packages.sh <package>...
set -euo pipefail

missing=()
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "error: these packages are missing and there is no apt-get to install them: ${missing[*]}" >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "error: these packages are missing: ${missing[*]}" >&2
    echo "       installing them needs root; run this script as root, give sudo rights," >&2
    echo "       or install them yourself: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "==> Installing ${missing[*]}"
for package in "${missing[@]}"; do
    if [[ "$package" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
    fi
done
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q "${missing[@]}"
