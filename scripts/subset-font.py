#!/usr/bin/python3
"""Subsets the screen's font to the glyphs the page draws in it, with fontTools.

usage: subset-font.py NODE CP437_CPP SHAPES_JS FONT OUTPUT

The glyphs are those of code page 437, as the table in CP437_CPP maps them to Unicode, but for
the box lines, blocks and shades that SHAPES_JS draws as rectangles (its shapeOf, asked in NODE),
and printable ASCII (the terminal's look-alikes and the printed report, in that font). A canvas
needs no hinting programs, layout tables or glyph names; of the name records the font keeps the
copyright, its names and its licence's address (the licence itself is shipped beside it).
OUTPUT ending in .woff2 is written as WOFF2 (fontTools needs Brotli for it), any other as the
font's own format.
"""
import json
import pathlib
import re
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.woff2 import WOFF2FlavorData

COPYRIGHT, LICENSE_URL = 0, 14
FONT_NAMES = range(1, 7)
# A canvas draws one glyph a call, so nothing substitutes or positions glyphs.
LAYOUT_TABLES = ["GSUB", "GPOS", "GDEF", "kern"]


def cp437_glyphs(source):
    """The Unicode code points of the 256 codes, in code order, from cp437.cpp's table."""
    table = source[source.index("kGlyphs{"):]
    table = table[:table.index("};")]
    glyphs = re.findall(r"U'(\\u[0-9A-Fa-f]{4}|\\\\|\\'|[^\\'])'", table)
    if len(glyphs) != 256:
        sys.exit(f"{len(glyphs)} glyphs found in the code page table, not 256")
    return [int(g[2:], 16) if g.startswith("\\u") else ord(g[-1]) for g in glyphs]


def shape_codes(node, shapes_js):
    """The codes that shapes.js draws as rectangles rather than in the font."""
    script = (f"import {{shapeOf}} from {json.dumps(pathlib.Path(shapes_js).resolve().as_uri())};"
              "const codes = [];"
              "for (let code = 0; code < 256; ++code) if (shapeOf(code, 0, 0, 8, 16)) codes.push(code);"
              "console.log(JSON.stringify(codes));")
    output = subprocess.run([node, "--input-type=module", "-e", script], check=True,
                            capture_output=True, text=True).stdout
    return set(json.loads(output))


def font_points(cp437_source, node, shapes_js):
    """The code points the page draws in the font."""
    shapes = shape_codes(node, shapes_js)
    glyphs = cp437_glyphs(cp437_source)
    return {glyphs[code] for code in range(256) if code not in shapes} | set(range(0x20, 0x7F))


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[2])
    node, table, shapes_js, font, output = sys.argv[1:]
    with open(table, encoding="utf-8") as f:
        points = font_points(f.read(), node, shapes_js)
    missing = points - set(TTFont(font).getBestCmap())
    if missing:
        sys.exit(f"{font} has no glyph for " + " ".join(f"U+{p:04X}" for p in sorted(missing)))
    options = subset.Options()
    # Chromium on Linux draws the screen pixel for pixel the same without the hinting programs
    # (43 % of the WOFF2), and most browsers do not run them.
    options.hinting = False
    options.drop_tables += ["FFTM"] + LAYOUT_TABLES
    options.name_IDs = [COPYRIGHT, *FONT_NAMES, LICENSE_URL]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetted = subset.load_font(font, options)
    subsetter.subset(subsetted)
    if output.endswith(".woff2"):
        subsetted.flavor = "woff2"
        # The metrics transformed too, which leaves out the left side bearings the outlines give.
        subsetted.flavorData = WOFF2FlavorData(transformedTables={"glyf", "loca", "hmtx"})
    subsetted.save(output)


if __name__ == "__main__":
    main()
