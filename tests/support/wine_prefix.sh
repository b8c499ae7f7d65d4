#!/bin/sh
# Sets up and tears down the wine prefix that one test run shares.
# Usage: wine_prefix.sh start|stop <prefix>
set -e
action=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$action" in
start)
    if [ ! -f "$prefix/system.reg" ]; then
        echo "Creating the wine prefix $prefix"
        wineboot -i >/dev/null 2>&1
        # The server that set the prefix up ends once it is idle.
        wineserver -w 2>/dev/null || true
    fi
    # One persistent server for the whole run, in the prefix that now exists,
    # saves each test program a start-up; if one already runs for this
    # prefix, that one serves.
    wineserver -p 2>/dev/null || true
    # Wine has no Courier New; the readouts' face maps to Liberation Mono.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ \
        /d 'Liberation Mono' /f >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop <prefix>" >&2
    exit 2
    ;;
esac
