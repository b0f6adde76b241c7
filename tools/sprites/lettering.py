"""Stroked lettering for the praise words and the level-complete banner."""

import math
import random

from sprites.kit import FROG_LINE, GOLD, GOLD_LINE, RED, WHITE, defs, ellipse, f, group, linear_gradient, path, polygon, polyline, radial_gradient, rect, star_points, svg
from sprites.ui import rays

# ---------------------------------------------------------------- lettering (praise and notices)
# nanosvg has no <text>: words are drawn with a small stroke font of capitals, each glyph a few
# polylines on a box 1 unit high (y down), stroked thick with round ends.

def _arc(cx, cy, rx, ry, a0, a1, n=14):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


GLYPHS = {
    "A": (0.72, [[(0, 1), (0.36, 0), (0.72, 1)], [(0.14, 0.62), (0.58, 0.62)]]),
    "B": (0.62, [[(0, 0.5), (0, 0), (0.3, 0)] + _arc(0.3, 0.25, 0.25, 0.25, 90, -90) + [(0, 0.5)],
                 [(0.3, 0.5)] + _arc(0.32, 0.75, 0.28, 0.25, 90, -90) + [(0, 1), (0, 0.5)]]),
    "C": (0.7, [_arc(0.38, 0.5, 0.38, 0.5, 40, 320)]),
    "D": (0.68, [[(0, 0), (0.26, 0)] + _arc(0.26, 0.5, 0.4, 0.5, 90, -90) + [(0, 1), (0, 0)]]),
    "E": (0.58, [[(0.58, 0), (0, 0), (0, 1), (0.58, 1)], [(0, 0.5), (0.46, 0.5)]]),
    "F": (0.56, [[(0.56, 0), (0, 0), (0, 1)], [(0, 0.5), (0.44, 0.5)]]),
    "G": (0.76, [_arc(0.38, 0.5, 0.38, 0.5, 40, 360) + [(0.4, 0.5)]]),
    "H": (0.66, [[(0, 0), (0, 1)], [(0.66, 0), (0.66, 1)], [(0, 0.5), (0.66, 0.5)]]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "J": (0.52, [[(0.52, 0), (0.52, 0.7)] + _arc(0.26, 0.7, 0.26, 0.3, 0, -180)]),
    "K": (0.62, [[(0, 0), (0, 1)], [(0.6, 0), (0, 0.62)], [(0.2, 0.45), (0.62, 1)]]),
    "L": (0.54, [[(0, 0), (0, 1), (0.54, 1)]]),
    "M": (0.82, [[(0, 1), (0, 0), (0.41, 0.62), (0.82, 0), (0.82, 1)]]),
    "N": (0.66, [[(0, 1), (0, 0), (0.66, 1), (0.66, 0)]]),
    "O": (0.8, [_arc(0.4, 0.5, 0.4, 0.5, 0, 360, 28)]),
    "P": (0.6, [[(0, 1), (0, 0), (0.32, 0)] + _arc(0.32, 0.27, 0.28, 0.27, 90, -90) + [(0, 0.54)]]),
    "R": (0.64, [[(0, 1), (0, 0), (0.32, 0)] + _arc(0.32, 0.27, 0.28, 0.27, 90, -90) + [(0, 0.54)], [(0.3, 0.54), (0.64, 1)]]),
    "S": (0.6, [_arc(0.3, 0.25, 0.28, 0.25, 25, 270) + _arc(0.3, 0.75, 0.3, 0.25, 90, -155)[1:]]),
    "T": (0.7, [[(0, 0), (0.7, 0)], [(0.35, 0), (0.35, 1)]]),
    "U": (0.66, [[(0, 0), (0, 0.64)] + _arc(0.33, 0.64, 0.33, 0.36, 180, 360) + [(0.66, 0)]]),
    "V": (0.72, [[(0, 0), (0.36, 1), (0.72, 0)]]),
    "W": (0.96, [[(0, 0), (0.24, 1), (0.48, 0.34), (0.72, 1), (0.96, 0)]]),
    "X": (0.66, [[(0, 0), (0.66, 1)], [(0.66, 0), (0, 1)]]),
    "Y": (0.7, [[(0, 0), (0.35, 0.5), (0.7, 0)], [(0.35, 0.5), (0.35, 1)]]),
    "Z": (0.62, [[(0, 0), (0.62, 0), (0, 1), (0.62, 1)]]),
    "!": (0.0, [[(0, 0), (0, 0.6)], [(0, 0.97), (0, 0.975)]]),
}


def word_strokes(text, x0, y0, h, gap=0.3):
    """The glyph polylines of a word with its top left at (x0, y0) and capitals h high; and its width."""
    out, x = [], x0
    for ch in text:
        if ch == " ":
            x += 0.45 * h
            continue
        w, strokes = GLYPHS[ch]
        out += [[(x + px * h, y0 + py * h) for px, py in st] for st in strokes]
        x += (w + gap) * h
    return out, x - x0 - gap * h


def lettering(text, cx, cy, h, fill, line_col, light, sw=None, shadow=0.08, max_w=None):
    """A word centred at (cx, cy): shadow, outline, colour and a thin highlight, stroke by stroke.
    Capitals h high, smaller where the word (outline included) would be wider than max_w."""
    if max_w:
        h = min(h, max_w / (word_strokes(text, 0, 0, 1.0)[1] + 0.34))
    sw = sw or 0.2 * h
    _, width = word_strokes(text, 0, 0, h)
    strokes, _ = word_strokes(text, cx - width / 2, cy - h / 2, h)
    b = []
    off = shadow * h
    b += [polyline([(x + off * 0.3, y + off) for x, y in st], "#000000", sw + 0.14 * h, opacity=0.25) for st in strokes]
    b += [polyline(st, line_col, sw + 0.12 * h) for st in strokes]
    b += [polyline(st, fill, sw) for st in strokes]
    b += [polyline([(x - sw * 0.12, y - sw * 0.18) for x, y in st], light, sw * 0.3, opacity=0.75) for st in strokes]
    return b


def burst_badge(cx, cy, rx, ry, n, fill, line_col, rng, sw=8):
    pts_ = []
    for i in range(2 * n):
        a = math.radians(i * 180.0 / n)
        k = 1.0 if i % 2 == 0 else 0.84 + rng.uniform(-0.03, 0.03)
        pts_.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return [polygon([(x + 4, y + 10) for x, y in pts_], "#000000", opacity=0.18), polygon(pts_, fill, line_col, sw)]


PRAISE = [  # word, letter colour, outline, highlight, badge fill, badge line
    ("GREAT!", "#ffb02e", "#8a3f0c", "#fff1b8", "#fff7da", "#f29a2e"),
    ("SUPER!", "#ff6fa8", "#8c1f4d", "#ffd6e8", "#fff0f6", "#f0669c"),
    ("AWESOME!", "#b07cff", "#4a2390", "#eadcff", "#f6f0ff", "#9a6af0"),
    ("AMAZING!", "#3fc7ff", "#0f4f8c", "#d6f5ff", "#effbff", "#38a8e8"),
    ("WOW!", "#ffd93c", "#8a5a0c", "#fffbd0", "#fffbe6", "#f0b72e"),
    ("NICE!", "#7fe05a", "#1f6b2a", "#e0ffd0", "#f2ffec", "#5cc44a"),
]


def praise(index):
    word, col, line_col, light, badge, badge_line = PRAISE[index]
    w, h = 600.0, 400.0
    rng = random.Random(40 + index)
    b = burst_badge(w / 2, h / 2 + 8, 285, 170, 16, badge, badge_line, rng)
    for x, y, r in [(60, 70, 26), (548, 86, 20), (530, 330, 24), (80, 322, 16)]:
        b.append(polygon(star_points(x, y, r, r * 0.42, 5, rot=rng.uniform(-110, -70)), GOLD, GOLD_LINE, 4))
    _, width = word_strokes(word, 0, 0, 1.0)
    b += group(lettering(word, w / 2, h / 2 + 6, 150, col, line_col, light, max_w=490), f"rotate(-5 {f(w / 2)} {f(h / 2)})")
    return svg(w, h, b, f'praise picture "{word}" on a star badge, 600 x 400 canvas pixels')


def level_complete():
    # Drawn in the top 62 %: shown five times the praise size from the bottom edge of the praise
    # box, the lower part stays clear of the frog on its platform.
    s = 1000.0
    b = defs(radial_gradient("lcglow", [(0, "#fffbe3", 0.95), (0.6, "#fff0a6", 0.6), (1, "#fff0a6", 0.0)]),
             linear_gradient("lcband", [(0, "#7fe35c"), (1, "#2f9c39")]))
    cx, cy = 500.0, 320.0
    b.append(ellipse(cx, cy, 490, 300, "url(#lcglow)"))
    b += rays(cx, cy, 480, 18, "#ffe066", 0.35, rot=-90)
    # ribbon with tails
    top, bot = 330.0, 560.0
    for sgn in (-1, 1):
        tail = [(cx + sgn * 380, top + 50), (cx + sgn * 490, top + 50), (cx + sgn * 440, top + 140),
                (cx + sgn * 490, bot + 40), (cx + sgn * 380, bot + 40)]
        b.append(polygon(tail, "#2f8a35", FROG_LINE, 10))
    b.append(path(f"M{cx - 420},{top} Q{cx},{top - 40} {cx + 420},{top} L{cx + 420},{bot} Q{cx},{bot - 40} {cx - 420},{bot} Z",
                  fill="url(#lcband)", stroke=FROG_LINE, sw=12))
    b += lettering("LEVEL", cx, 140, 150, GOLD, GOLD_LINE, "#fff6c8")
    b += lettering("COMPLETE!", cx, 436, 118, WHITE, FROG_LINE, "#e8ffe0", max_w=780)
    for x, y, r in [(110, 120, 46), (890, 110, 52), (70, 300, 28), (930, 300, 30), (300, 30, 24), (700, 36, 22)]:
        b.append(polygon(star_points(x, y, r, r * 0.42, 5), GOLD, GOLD_LINE, 6))
    rng = random.Random(77)
    cols = [RED, "#4fc3f7", "#8ee05a", "#b58cff", "#ff8fc1", GOLD]
    for i in range(26):
        x, y = rng.uniform(40, 960), rng.uniform(20, 600)
        if abs(y - 440) < 140 and abs(x - cx) < 430:
            continue
        b.append(rect(x - 10, y - 6, 20, 12, cols[i % len(cols)], rx=3, rot=rng.uniform(0, 180)))
    return svg(s, s, b, '"LEVEL COMPLETE!" on a ribbon in a star burst, 1000 x 1000 canvas pixels, drawn in the top 62 %')


def extra_hard_jump():
    w, h = 640.0, 300.0
    rng = random.Random(9)
    b = burst_badge(w / 2, h / 2 + 6, 305, 135, 18, "#2b2140", "#ff5a5f", rng, sw=10)
    for x, y, sgn in [(64, 150, 1), (576, 150, -1)]:
        bolt = [(x + sgn * 6, y - 80), (x + sgn * 40, y - 10), (x + sgn * 18, y - 6), (x + sgn * 36, y + 74),
                (x - sgn * 6, y + 6), (x + sgn * 14, y + 2)]
        b.append(polygon(bolt, GOLD, GOLD_LINE, 5))
    b += lettering("EXTRA HARD", w / 2, 108, 76, "#ff6b4a", "#5c1020", "#ffd2c2", max_w=470)
    b += lettering("JUMP!", w / 2, 208, 84, GOLD, "#6a3a08", "#fff6c8", max_w=470)
    return svg(w, h, b, '"EXTRA HARD JUMP!" notice on a dark burst with lightning, 640 x 300 canvas pixels')
