#!/usr/bin/env bash
# Renders the game's icon, packaging/icons/quorvandelistrax.svg, into the PNGs committed beside
# it (48, 64 and 128 px) and into the web app's one icon in web/site/ (512 px, the field to the
# edges and the ball inside a mask's safe circle, so that it serves as it is and masked), so that
# a build needs no rasterizer. Needs rsvg-convert (librsvg2-bin), and pngquant, optipng and
# zopflipng (zopfli) for the web's, which is cut to 8 colours (the fewest that keep its edges
# smooth) and then packed as tightly as its deflate allows (losslessly) to keep the site light.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
icons=$here/packaging/icons
site=$here/web/site
for size in 48 64 128; do
  rsvg-convert -w "$size" -h "$size" -o "$icons/quorvandelistrax-$size.png" "$icons/quorvandelistrax.svg"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -e 's|<rect x="4" y="4" width="120" height="120" rx="14" fill="#00aa00" stroke="#000" stroke-width="4"/>|<rect width="128" height="128" fill="#00aa00"/>|' \
    -e 's|M32 8v112M64 8v112M96 8v112|M32 0v128M64 0v128M96 0v128|' \
    -e 's|<g transform="rotate(-35 64 64)">|<g transform="translate(64 64) scale(.8) translate(-64 -64) rotate(-35 64 64)">|' \
    "$icons/quorvandelistrax.svg" >"$work/maskable.svg"
if [[ $(diff "$icons/quorvandelistrax.svg" "$work/maskable.svg" | grep -c '^>') != 3 ]]; then
  echo "$0: the icon's field and ball are drawn differently now: update the maskable edits" >&2
  exit 1
fi
rsvg-convert -w 512 -h 512 -o "$work/icon.png" "$work/maskable.svg"
pngquant --force --strip --speed 1 8 -o "$site/icon-512.png" "$work/icon.png"
optipng -quiet -o7 -strip all "$site/icon-512.png"
zopflipng -y -m --iterations=100 --filters=0meb "$site/icon-512.png" "$site/icon-512.png" >/dev/null
