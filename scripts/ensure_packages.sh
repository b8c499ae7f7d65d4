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
# apt-get, waiting (up to 10 minutes, and saying so) while another install
# holds the package manager's lock instead of failing at once.
apt_get() {
    local waited=0 log status
    log=$(mktemp)
    while true; do
        status=0
        # Its errors into the log first, then shown: a copy made on the side
        # (tee) may not be written yet when the log is read.
        "${as_root[@]}" apt-get "$@" 2>"$log" || status=$?
        cat "$log" >&2
        if [ "$status" -eq 0 ] || ! grep -q "Could not get lock\|Unable to acquire the dpkg frontend lock\|Unable to lock" "$log"; then
            rm -f "$log"
            return "$status"
        fi
        if [ "$waited" -ge 600 ]; then
            echo "error: another program has held the package manager's lock for 10 minutes; try again once it ends" >&2
            rm -f "$log"
            return "$status"
        fi
        echo "==> Waiting for another package install to finish (the package manager's lock is held)" >&2
        sleep 2
        waited=$((waited + 2))
    done
}
apt_get update -q
apt_get install -y -q "${missing[@]}"
