#!/usr/bin/env bash
# Draws the README's pictures into docs/ with gaugebench draw, one for each
# line of docs/pictures.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
grep -v '^#' docs/pictures.txt | while read -r picture module values; do
    [ -n "$picture" ] || continue
    # shellcheck disable=SC2086 # the values are separate arguments
    ./gaugebench draw "dist/$module" $values -o "docs/$picture"
done
