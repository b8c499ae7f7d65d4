#!/usr/bin/env bash
# Takes the README's screenshot of gaugebench view: the window test's session
# under Xvfb (HDG clicked, the heading plus mark clicked, the mouse resting on
# it), saved as docs/view_window.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scratch="$(mktemp -d)"
tests/gaugebench_view/run_under_xvfb.sh "$root/build/wineprefix_view_docs" single \
    "$root/dist/gaugebench.exe" "$root/dist" "$scratch" "$root/docs/view_window.png"
rm -rf "$scratch"
