#!/usr/bin/env python3
"""Writes the application icon, assets/icon/io.tavlo.frogclimb.svg, from the game's frog sprite.

Python 3 standard library only.  Run from anywhere:

    python3 tools/make_icon.py [OUTPUT_FILE]

The build renders the PNG sizes of the icon theme from this file (tools/svg_to_png.cpp).
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sprites as s  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icon", "io.tavlo.frogclimb.svg")
SIZE = 256


def inner(svg_text):
    """The drawing inside a sprite's <svg> element."""
    body = re.search(r"<svg[^>]*>\n(.*)</svg>", svg_text, re.S).group(1)
    return [line[2:] for line in body.splitlines() if line.strip()]


def icon():
    b = s.defs(s.linear_gradient("sky", [(0, s.SKY_TOP), (0.6, s.SKY_MID), (1, s.SKY_BOTTOM)]))
    b += [s.rect(8, 8, 240, 240, "url(#sky)", s.BOT_LINE, 6, rx=48)]
    # The platform the frog sits on: grass over soil, inside the rounded square.
    b += [s.path("M36,196 L220,196 Q230,196 228,206 L222,226 Q220,234 210,234 L46,234 Q36,234 34,226 "
                 "L28,206 Q26,196 36,196 Z", s.SOIL, s.EARTH_LINE, 5)]
    b += [s.path("M30,194 Q30,184 40,184 L216,184 Q226,184 226,194 L226,204 Q128,214 30,204 Z",
                 s.GRASS, s.EARTH_LINE, 5)]
    b += [s.ellipse(96, 220, 7, 4, s.SOIL_PEBBLE), s.ellipse(168, 222, 9, 4.5, s.SOIL_PEBBLE)]
    # The frog, 80 x 70 in its sprite, scaled to fill most of the square above the platform.
    scale = 2.1
    w, h = s.FW * scale, s.FH * scale
    b += s.group(inner(s.frog_idle()), f"translate({s.f((SIZE - w) / 2)} {s.f(188 - h)}) scale({s.f(scale)})")
    return s.svg(SIZE, SIZE, b, "application icon")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as fh:
        fh.write(icon())
    print(f"wrote {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
