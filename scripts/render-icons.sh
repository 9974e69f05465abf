#!/usr/bin/env bash
# Renders the game's icon, packaging/icons/quorvandelistrax.svg, into the PNGs committed beside
# it (48, 64 and 128 px), so that a build needs no rasterizer. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
icons=$(cd "$(dirname "$0")/../packaging/icons" && pwd)
for size in 48 64 128; do
  rsvg-convert -w "$size" -h "$size" -o "$icons/quorvandelistrax-$size.png" "$icons/quorvandelistrax.svg"
done
