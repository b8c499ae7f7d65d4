#!/bin/sh
# Sets up and tears down the wine prefix that one test run shares, and copies
# a prepared prefix for a test that needs one of its own.
# Usage: wine_prefix.sh start|stop <prefix>
#        wine_prefix.sh copy <prefix> <copy>
set -e
action=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine has no Courier New; the readouts' face maps to Liberation Mono.
map_courier_new() {
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ \
        /d 'Liberation Mono' /f </dev/null >/dev/null 2>&1
}
case "$action" in
start)
    if [ ! -f "$prefix/system.reg" ]; then
        echo "Creating the wine prefix $prefix"
        wineboot -i </dev/null >/dev/null 2>&1
        map_courier_new
        # The server that set the prefix up ends once it is idle, and leaves
        # the registry on disk, complete for a copy.
        wineserver -w 2>/dev/null || true
    fi
    # One persistent server for the whole run, in the prefix that now exists,
    # saves each test program a start-up; if one already runs for this
    # prefix, that one serves.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    # The session's first program starts wine's own processes, which keep its
    # standard streams as long as the server runs, and whoever reads a test's
    # output would wait for them. This one has none, and maps the font again in a prefix made
    # before the mapping was part of its making.
    map_courier_new
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ;;
copy)
    # Everything but the file that names the directory of the prepared
    # prefix's server: the copy's server makes its own.
    copy=$3
    if [ -z "$copy" ] || [ ! -f "$prefix/system.reg" ]; then
        echo "wine_prefix.sh copy: $prefix is not a prepared prefix" >&2
        exit 1
    fi
    rm -rf "$copy"
    cp -a "$prefix" "$copy"
    rm -f "$copy/wineserver"
    ;;
*)
    echo "usage: $0 start|stop <prefix> | copy <prefix> <copy>" >&2
    exit 2
    ;;
esac
