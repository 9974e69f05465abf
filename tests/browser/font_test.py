#!/usr/bin/python3
"""The site's font against what the page draws: every code of code page 437 is drawn, as one of
shapes.js's rectangles or from the font, which holds no glyph of a shape; the printed report's
ASCII is in it, and so are the copyright and the licence's address.

usage: font_test.py NODE SITE
"""
import pathlib
import runpy
import sys

from fontTools.ttLib import TTFont

source = pathlib.Path(__file__).resolve().parents[2]
subset_font = runpy.run_path(str(source / "scripts/subset-font.py"))

node, site = sys.argv[1:]
fonts = [p for p in pathlib.Path(site).glob("DejaVuSansMono.*") if p.suffix in (".woff2", ".ttf")]
assert len(fonts) == 1, f"one font in {site}, not {[p.name for p in fonts]}"
font = TTFont(fonts[0])
cmap = font.getBestCmap()
glyphs = subset_font["cp437_glyphs"]((source / "console/cp437.cpp").read_text(encoding="utf-8"))
shapes = subset_font["shape_codes"](node, source / "web/site/shapes.js")

assert shapes, "shapes.js draws no code"
failures = []
for code, point in enumerate(glyphs):
    if code in shapes and point in cmap:
        failures.append(f"code {code} (U+{point:04X}) is a shape but the font has its glyph")
    if code not in shapes and point not in cmap:
        failures.append(f"code {code} (U+{point:04X}) is neither a shape nor in the font")
failures += [f"no glyph for ASCII {chr(p)!r}" for p in range(0x20, 0x7F) if p not in cmap]
names = {record.nameID for record in font["name"].names}
failures += [f"no name record {i}" for i in (subset_font["COPYRIGHT"], subset_font["LICENSE_URL"])
             if i not in names]
if failures:
    sys.exit("\n".join(failures))
