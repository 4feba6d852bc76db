#!/usr/bin/python3
"""Turns the web fonts of the npm font packages into the TrueType files in resources/.

Usage (from tools/):  npm ci && /usr/bin/python3 convert-fonts.py
Needs Debian's python3-fonttools and python3-brotli (WOFF2 decoding).

The packages ship the fonts split into script subsets; the Latin subset covers
every text the editor draws. Their web builds name each weight as a family of its
own ("Barlow Condensed Light"), so the typographic family and style names are put
back, which lets a font menu or FreeType group them under one family.
"""

import pathlib
import shutil

from fontTools.ttLib import TTFont

TOOLS = pathlib.Path(__file__).resolve().parent
PACKAGES = TOOLS / "node_modules"
RESOURCES = TOOLS.parent / "resources"

# (web font inside the packages, TrueType file written, family, style)
FONTS = [
    ("@fontsource-variable/oxanium/files/oxanium-latin-wght-normal.woff2",
     "Oxanium-Variable.ttf", "Oxanium", "ExtraLight"),
    ("@fontsource/barlow-condensed/files/barlow-condensed-latin-300-normal.woff2",
     "BarlowCondensed-Light.ttf", "Barlow Condensed", "Light"),
    ("@fontsource/barlow-condensed/files/barlow-condensed-latin-500-normal.woff2",
     "BarlowCondensed-Medium.ttf", "Barlow Condensed", "Medium"),
    ("@fontsource/rajdhani/files/rajdhani-latin-500-normal.woff2",
     "Rajdhani-Medium.ttf", "Rajdhani", "Medium"),
]

# (package, licence file written)
LICENCES = [
    ("@fontsource-variable/oxanium", "OFL-Oxanium.txt"),
    ("@fontsource/barlow-condensed", "OFL-BarlowCondensed.txt"),
    ("@fontsource/rajdhani", "OFL-Rajdhani.txt"),
]

TYPOGRAPHIC_FAMILY = 16
TYPOGRAPHIC_SUBFAMILY = 17


def convert(source, target, family, style):
    font = TTFont(PACKAGES / source, recalcTimestamp=False)
    if font.sfntVersion != "\x00\x01\x00\x00":
        raise SystemExit(f"{source}: not TrueType outlines")
    font.flavor = None  # plain sfnt instead of WOFF/WOFF2; timestamp kept so reruns give the same bytes
    names = font["name"]
    names.setName(family, TYPOGRAPHIC_FAMILY, 3, 1, 0x409)
    names.setName(style, TYPOGRAPHIC_SUBFAMILY, 3, 1, 0x409)
    font.save(RESOURCES / target, reorderTables=True)
    print(f"{target}: {font['head'].unitsPerEm} units per em, "
          f"{len(font.getGlyphOrder())} glyphs, {(RESOURCES / target).stat().st_size} bytes")


def main():
    RESOURCES.mkdir(exist_ok=True)
    for font in FONTS:
        convert(*font)
    for package, target in LICENCES:
        shutil.copyfile(PACKAGES / package / "LICENSE", RESOURCES / target)


if __name__ == "__main__":
    main()
