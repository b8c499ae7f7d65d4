#!/usr/bin/env bash
# Takes the README's screenshots of gaugebench view from the window tests'
# sessions under Xvfb: HDG clicked, the heading plus mark clicked, the mouse
# resting on it (docs/view_window.png); a build of the shown file that faults,
# its report where the picture was (docs/view_report.png).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scratch="$(mktemp -d)"
tests/gaugebench_view/run_under_xvfb.sh "$root/build/wineprefix_view_docs" single \
    "$root/dist/gaugebench.exe" "$root/dist" "$scratch" "$root/docs/view_window.png"
tests/gaugebench_view/run_under_xvfb.sh "$root/build/wineprefix_view_docs" loop \
    "$root/dist/gaugebench.exe" "$root/dist" "$scratch" "$root/build/tests/gaugebench/fixtures" \
    "$root/docs/view_report.png"
rm -rf "$scratch"
