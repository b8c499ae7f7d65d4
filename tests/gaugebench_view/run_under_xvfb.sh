#!/bin/sh
# Runs one window test on a display of its own (xvfb-run), in a wine prefix of
# its own whose server starts on that display: wine's desktop process is bound
# to the display it first met, so the shared test prefix (whose server runs
# without one) cannot open windows. With --copy-of the prefix is made afresh
# as a copy of a prepared one, in a second instead of a boot's ten. With
# --keeper the launcher's session keeper holds the prefix's desktop while the
# test runs (tests/support/wine_prefix.sh start).
# --test names another test script of this folder than view_test.py.
# Usage: run_under_xvfb.sh [--copy-of <prepared prefix>] [--keeper <session keeper>]
#                          [--test <script>] <prefix> <the script's arguments...>
here=$(dirname "$0")
prepared=
keeper=
test=view_test.py
while [ $# -gt 0 ]; do
    case "$1" in
    --copy-of) prepared=$2; shift 2 ;;
    --keeper) keeper=$2; shift 2 ;;
    --test) test=$2; shift 2 ;;
    *) break ;;
    esac
done
prefix=$1
shift
if [ -n "$prepared" ]; then
    "$here/../support/wine_prefix.sh" copy "$prepared" "$prefix" || exit 1
fi
# xvfb-run -a takes the first free display from the number given; window
# tests started together start their search at different numbers, so that
# two of them do not take the same one.
first_display=$((100 + $(printf '%s' "$prefix" | cksum | cut -d' ' -f1) % 400))
exec xvfb-run -a -n "$first_display" -s "-screen 0 1280x1024x24" sh -c '
    prefix=$1; support=$2; test=$3; keeper=$4; shift 4
    # A UTF-8 locale, so that wine hands paths and titles in any script over unchanged.
    export LC_ALL=C.UTF-8
    if "$support/wine_prefix.sh" start "$prefix" $keeper; then
        "$support/in_wine_prefix.sh" "$prefix" python3 "$test" "$@"
        code=$?
    else
        code=1
    fi
    "$support/wine_prefix.sh" stop "$prefix"
    exit $code' sh "$prefix" "$here/../support" "$here/$test" "$keeper" "$@"
