#!/usr/bin/env bash
# Renders the game's icon, packaging/icons/quorvandelistrax.svg, into the PNGs committed beside
# it (48, 64 and 128 px) and into the web app's icons in web/site/ (192 and 512 px, and a
# maskable 512 px one: the field to the edges and the ball inside the mask's safe circle), so
# that a build needs no rasterizer. Needs rsvg-convert (librsvg2-bin), and pngquant, optipng and
# zopflipng (zopfli) for the web's, which are cut to 16 colours and then packed as tightly as
# their deflate allows (losslessly) to keep the site light.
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
web() {
  rsvg-convert -w "$2" -h "$2" -o "$work/icon.png" "$1"
  pngquant --force --strip --speed 1 16 -o "$site/$3" "$work/icon.png"
  optipng -quiet -o7 -strip all "$site/$3"
  zopflipng -y -m --iterations=100 --filters=0meb "$site/$3" "$site/$3" >/dev/null
}
web "$icons/quorvandelistrax.svg" 192 icon-192.png
web "$icons/quorvandelistrax.svg" 512 icon-512.png
web "$work/maskable.svg" 512 icon-maskable-512.png
