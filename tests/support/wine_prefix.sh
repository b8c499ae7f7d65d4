#!/bin/sh
# Makes, starts and stops the wine prefix that one test run shares, and
# copies a made prefix for a test that needs one of its own.
# Usage: wine_prefix.sh prepare|stop <prefix>
#        wine_prefix.sh start <prefix> [<session keeper>]
#        wine_prefix.sh copy <prefix> <copy>
#   prepare  makes the prefix unless it is made (a boot, about ten seconds);
#            test.sh runs it beside the build
#   start    prepares the prefix and starts the server that the run shares;
#            given the launcher's session keeper, also holds the desktop
#   stop     ends that server and what runs in it
set -e
action=$1
prefix=$2
wine_recipe_dir="$(dirname "$0")/../../scripts"
. "$wine_recipe_dir/wine_prefix_recipe.sh"
wine_environment "$prefix"
made="$prefix/.made-for-tests"

# Boots the prefix unless a boot finished before; one at a time (the lock's
# descriptor is closed for wine's processes, or its server would hold it).
prepare() {
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$made" ]; then
            echo "Creating the wine prefix $prefix"
            make_wine_prefix
            # The server that set the prefix up ends once it is idle, and
            # leaves the registry on disk, complete for a copy.
            wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
            touch "$made"
        fi
    ) 9>"$prefix.lock"
}

# Starts the launcher's session keeper in the prefix, which holds wine's
# desktop until the server ends: wine otherwise ends the desktop process a
# second after the last program that drew, and starts it again for the next
# one, which halves the speed of every test program that draws. The keeper
# gets no standard streams (the desktop process keeps those of whoever
# started it) and a session as long as the whole run may last; stop ends it.
hold_desktop() {
    ready="$prefix/.tests-desktop-ready"
    stamp="$prefix/.tests-desktop-stamp"
    rm -f "$ready"
    echo 5400 >"$stamp"
    wine "$1" "Z:$stamp" 5400 "Z:$ready" </dev/null >/dev/null 2>&1 &
    waited=0
    while [ ! -f "$ready" ] && [ "$waited" -lt 300 ]; do  # at most 30 s
        sleep 0.1
        waited=$((waited + 1))
    done
    if [ ! -f "$ready" ]; then
        echo "wine_prefix.sh: the desktop of $prefix did not start within 30 s" >&2
        exit 1
    fi
}

case "$action" in
prepare)
    prepare
    ;;
start)
    prepare
    # One persistent server for the whole run saves each test program a
    # start-up; if one already runs for this prefix, that one serves.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    # The session's first program starts wine's own processes, which keep its
    # standard streams as long as the server runs, and whoever reads a test's
    # output would wait for them. This one has none, and writes the settings
    # again into a prefix made before they were all part of its making.
    wine_prefix_settings
    if [ -n "$3" ]; then
        hold_desktop "$3"
    fi
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ;;
copy)
    # A copy of its own, made in a second (see copy_wine_prefix).
    copy=$3
    if [ -z "$copy" ] || [ ! -f "$made" ]; then
        echo "wine_prefix.sh copy: $prefix is not a made prefix" >&2
        exit 1
    fi
    copy_wine_prefix "$prefix" "$copy"
    ;;
*)
    echo "usage: $0 prepare|start|stop <prefix> | copy <prefix> <copy>" >&2
    exit 2
    ;;
esac
