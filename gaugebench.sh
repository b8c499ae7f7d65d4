#!/usr/bin/env bash
# Runs dist/gaugebench.exe under wine on Linux: builds what is missing, keeps
# a wine prefix of its own in build/gaugebench-wine, hands absolute file paths
# over in a form the program can open, and passes the exit code through.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$root/dist/gaugebench.exe"

if [ ! -f "$exe" ] || [ ! -f "$root/dist/taviron.AP_B.gau" ] || [ ! -f "$root/dist/taviron.AP_A.gau" ]; then
    echo "gaugebench: building what is missing (./build.sh)" >&2
    "$root/build.sh" >&2 || exit 2
fi
if ! command -v wine >/dev/null 2>&1; then
    echo "gaugebench: installing wine" >&2
    "$root/scripts/ensure_packages.sh" wine wine32:i386 fonts-liberation >&2 || exit 2
fi

export WINEPREFIX="$root/build/gaugebench-wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.gaugebench-ready" ]; then
    echo "gaugebench: preparing the wine prefix $WINEPREFIX (once)" >&2
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # Wine has no Courier New; the readouts' face must resolve to a fixed-pitch one.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ \
        /d 'Liberation Mono' /f >/dev/null 2>&1
    # A module that crashes the tool is reported, never shown in a crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
    touch "$WINEPREFIX/.gaugebench-ready"
fi

# Wine maps the working directory onto drive Z: (the whole Linux tree), so
# relative paths and absolute Linux paths ("/tmp/x.gau" is "\tmp\x.gau" on
# the current drive) reach the program as they are, and its messages name
# them as the user wrote them. Only inside the prefix's own drive_c is the
# current drive C:; there an absolute path, of a file or of a file to be
# written in an existing directory, goes over as Z:/path.
args=("$@")
case "$PWD/" in
"$WINEPREFIX"/*)
    args=()
    for arg in "$@"; do
        if [[ "$arg" == /* ]] && { [ -e "$arg" ] || [ -d "$(dirname "$arg")" ]; }; then
            args+=("Z:$arg")
        else
            args+=("$arg")
        fi
    done
    ;;
esac

wine "$exe" "${args[@]}"
