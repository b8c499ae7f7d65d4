#!/bin/sh
# Runs one Windows test program in the test run's own wine prefix.
# Usage: run_in_wine.sh <prefix> <program> [args...]
prefix=$1
shift
exec "$(dirname "$0")/in_wine_prefix.sh" "$prefix" wine "$@"
