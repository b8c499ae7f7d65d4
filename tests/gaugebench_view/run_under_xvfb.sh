#!/bin/sh
# Runs one window test on a display of its own (xvfb-run), in a wine prefix of
# its own whose server starts on that display: wine's desktop process is bound
# to the display it first met, so the shared test prefix (started without
# one) cannot open windows.
# Usage: run_under_xvfb.sh <prefix> <view_test.py arguments...>
prefix=$1
shift
here=$(dirname "$0")
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    prefix=$1; support=$2; test=$3; shift 3
    # A UTF-8 locale, so that wine hands paths and titles in any script over unchanged.
    export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
    "$support/wine_prefix.sh" start "$prefix"
    python3 "$test" "$@"
    code=$?
    "$support/wine_prefix.sh" stop "$prefix"
    exit $code' sh "$prefix" "$here/../support" "$here/view_test.py" "$@"
