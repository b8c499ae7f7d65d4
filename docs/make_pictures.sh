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

# docs/fuzz_and_diff.md's picture of two builds compared, from the diff test
# module's builds when the tests are built (diff's exit code 1: they differ).
fixtures=build/tests/gaugebench/fixtures
if [ -f "$fixtures/diff.old.gau" ] && [ -f "$fixtures/diff.new.gau" ]; then
    ./gaugebench diff "$fixtures/diff.old.gau" "$fixtures/diff.new.gau" 0x10=1 \
        -o docs/diff_of_two_builds.png --scale 16 >/dev/null || [ $? -eq 1 ]
fi

# The catalogue's pages (docs/catalogue_index.png, docs/catalogue_module.png):
# the simulator's Gauges folder, FS98/Gauges, as a reader has it: the two
# modules in a folder of their maker's, and the fixture of three gauges (when
# the tests are built) as radios.gau in another, made into a site from the
# folder that holds FS98, so that the pages name the folders by those names
# alone, and opened in headless Chromium.
scratch="$(mktemp -d)"
mkdir -p "$scratch/FS98/Gauges/taviron" "$scratch/FS98/Gauges/radios"
cp dist/taviron.AP_A.gau dist/taviron.AP_B.gau "$scratch/FS98/Gauges/taviron/"
fixture=build/tests/gaugebench/fixtures/fault.three_gauges.gau
[ -f "$fixture" ] && cp "$fixture" "$scratch/FS98/Gauges/radios/radios.gau"
(cd "$scratch" && "$root/gaugebench" catalogue FS98/Gauges -o site) || [ $? -eq 1 ]
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
shoot() { # URL PICTURE WIDTH,HEIGHT
    chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$scratch/profile" --hide-scrollbars --window-size="$3" \
        --screenshot="$root/docs/$2" "$1" 2>/dev/null
}
shoot "file://$scratch/site/index.html" catalogue_index.png 1000,620
module_page="$(grep -o 'modules/taviron-ap-b-[0-9a-f]*\.html' "$scratch/site/index.html" | head -1)"
shoot "file://$scratch/site/$module_page#areas" catalogue_module.png 1000,900
rm -rf "$scratch"
