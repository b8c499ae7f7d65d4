#!/bin/sh
# Runs a command (a test script that starts wine itself) in the environment of
# a wine prefix, the project's one recipe for it.
# Usage: in_wine_prefix.sh <prefix> <command> [args...]
prefix=$1
shift
wine_recipe_dir="$(dirname "$0")/../../scripts"
. "$wine_recipe_dir/wine_prefix_recipe.sh"
wine_environment "$prefix"
exec "$@"
