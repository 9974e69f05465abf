#!/usr/bin/python3
"""Subsets the screen's font to the glyphs the game can draw, with fontTools.

usage: subset-font.py CP437_CPP FONT OUTPUT

The glyphs are the 256 of code page 437 as the table in CP437_CPP maps them to Unicode, and
printable ASCII (the terminal's look-alikes and the page's own text in that font). OUTPUT ending
in .woff2 is written as WOFF2 (fontTools needs Brotli for it), any other as the font's own format.
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def cp437_glyphs(source):
    table = source[source.index("kGlyphs{"):]
    table = table[:table.index("};")]
    glyphs = re.findall(r"U'(\\u[0-9A-Fa-f]{4}|\\\\|\\'|[^\\'])'", table)
    if len(glyphs) != 256:
        sys.exit(f"{len(glyphs)} glyphs found in the code page table, not 256")
    return {int(g[2:], 16) if g.startswith("\\u") else ord(g[-1]) for g in glyphs}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[2])
    table, font, output = sys.argv[1:]
    with open(table, encoding="utf-8") as f:
        points = cp437_glyphs(f.read()) | set(range(0x20, 0x7F))
    missing = points - set(TTFont(font).getBestCmap())
    if missing:
        sys.exit(f"{font} has no glyph for " + " ".join(f"U+{p:04X}" for p in sorted(missing)))
    unicodes = ",".join(f"U+{p:04X}" for p in sorted(points))
    # Without the TrueType hinting programs, 43 % of the WOFF2; Chromium on Linux draws the
    # screen pixel for pixel the same without them, and most browsers do not run them.
    args = [font, f"--unicodes={unicodes}", f"--output-file={output}", "--drop-tables+=FFTM",
            "--no-hinting"]
    if output.endswith(".woff2"):
        args.append("--flavor=woff2")
    subset.main(args)


if __name__ == "__main__":
    main()
