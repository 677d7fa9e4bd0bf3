#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Renders the committed bitmaps from the SVG icon: the 48x48 PNG for the hicolor
# theme and the Windows .ico. Run it after changing the SVG, then commit all three.
set -euo pipefail
cd "$(dirname "$0")/.."
../scripts/deps.sh librsvg2-bin icoutils

id=io.github.dunklebegleiter.DunkleBegleiter
svg=icons/$id.svg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 48 -h 48 "$svg" -o "icons/$id.png"

# Windows picks the nearest size for each place it shows the icon; 256 is kept as
# PNG inside the .ico, the small ones as plain bitmaps for old shells.
small=()
for s in 16 24 32 48 64; do
    rsvg-convert -w "$s" -h "$s" "$svg" -o "$tmp/$s.png"
    small+=("$tmp/$s.png")
done
rsvg-convert -w 256 -h 256 "$svg" -o "$tmp/256.png"
icotool -c -o windows/dunkle-begleiter.ico "${small[@]}" -r "$tmp/256.png"
