#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Renews docs/screenshot.png, the picture in the README: starts the program on a
# virtual X display, closes the information screen, shows the best fit of the
# chart it opens with ("Gaia BH1") and photographs the upper part of the window.
# Usage: scripts/screenshot.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} != --in-xvfb ]]; then
    scripts/deps.sh xvfb xauth xdotool imagemagick x11-utils
    build=${1:-build}
    if [[ ! -f $build/CMakeCache.txt ]]; then
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDB_BUILD_TESTS=OFF -DDB_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target dunkle-begleiter -j"$(nproc)"
    mkdir -p docs
    exec xvfb-run -a -s "-screen 0 1920x1400x24" "$0" --in-xvfb "$build/app/dunkle-begleiter"
fi

exe=$2
tmp=$(mktemp -d)
pid=
cleanup() {
    [[ -z $pid ]] || kill "$pid" 2>/dev/null || true
    [[ -z $pid ]] || wait "$pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# A fresh home, so that nothing of the user's own desktop settings shows.
mkdir -m 700 "$tmp/home" "$tmp/runtime"
HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/home/.config \
    XDG_CACHE_HOME=$tmp/home/.cache XDG_DATA_HOME=$tmp/home/.local/share \
    "$exe" &
pid=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n1) || true
[[ -n $wid ]] || { echo "the program's window did not show" >&2; exit 1; }
# X and Y: where the window's client area lies on the screen (0,0 without a
# window manager, but nothing below relies on that).
eval "$(xdotool getwindowgeometry --shell "$wid")"
sleep 1

click() { # x y, in window coordinates
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    sleep 0.5
}
# "zum Programm" on the information screen: panel at (8,8), button at
# (557,659) in it, 170 x 25. Where there is no information screen this lands on the
# chart, which ignores it.
click $((8 + 557 + 85)) $((8 + 659 + 12))
# "optimaler Fit": panel at (784,484), button at (30,49) in it, 107 x 22.
click $((784 + 30 + 53)) $((484 + 49 + 11))
# Rest the pointer on the chart, on day 250: the cursor line there, and the star at that
# time in the orbit view.
xdotool mousemove --sync $((X + 8 + 484)) $((Y + 8 + 200))
sleep 0.5

import -window root "$tmp/screen.png"
# The chart, the panels below it and the "Auswertung" panel; below is empty grey.
convert "$tmp/screen.png" -crop "1364x720+$X+$Y" +repage -strip docs/screenshot.png
echo "wrote docs/screenshot.png"
