"""Sky, hills, clouds and the background stacks (world, 100 px per unit)."""

import math
import random
import struct
import zlib

from sprites.kit import SKY_BOTTOM, SKY_MID, SKY_TOP, WHITE, circle, defs, ellipse, line, linear_gradient, path, polygon, radial_gradient, rect, star_points, svg

# ---------------------------------------------------------------- backgrounds

def cloud(cx, cy, s, opacity=0.9):
    parts = [(-0.55, 0.1, 0.42), (0.0, -0.15, 0.55), (0.5, 0.05, 0.45), (0.95, 0.2, 0.3), (-0.95, 0.25, 0.28)]
    out = [ellipse(cx, cy + s * 0.28, s * 1.2, s * 0.25, WHITE, opacity=opacity)]
    out += [circle(cx + dx * s, cy + dy * s, r * s, WHITE, opacity=opacity) for dx, dy, r in parts]
    return out


def bg_sky():
    w, h = 1080.0, 1920.0
    b = defs(linear_gradient("sky", [(0, SKY_TOP), (0.55, SKY_MID), (1, SKY_BOTTOM)]),
             radial_gradient("sun", [(0, "#fffbe0", 0.9), (0.4, "#fff5b8", 0.45), (1, "#fff5b8", 0.0)]))
    b.append(rect(0, 0, w, h, "url(#sky)"))
    b.append(circle(860, 300, 260, "url(#sun)"))
    for cx, cy, s, o in [(200, 330, 95, 0.6), (780, 720, 110, 0.55), (300, 1180, 100, 0.55),
                         (900, 1500, 90, 0.5), (140, 1720, 80, 0.5), (640, 120, 70, 0.5)]:
        b += cloud(cx, cy, s, o)
    return svg(w, h, b, "sky backdrop, 1080 x 1920 (10.8 x 19.2 world units)")


def bg_sky_wide():
    # The sky's gradient alone, to be stretched sideways behind the sky into a wide window's bars.
    w, h = 16.0, 1920.0
    b = defs(linear_gradient("sky", [(0, SKY_TOP), (0.55, SKY_MID), (1, SKY_BOTTOM)]))
    b.append(rect(0, 0, w, h, "url(#sky)"))
    return svg(w, h, b, "the sky backdrop's gradient without sun or clouds, stretched sideways; 16 x 1920")


def hill_path(w, base, amp, period, phase, bottom):
    pts_ = []
    n = 60
    for i in range(n + 1):
        x = w * i / n
        y = base - amp * (0.6 * math.sin(2 * math.pi * x / period + phase) + 0.4 * math.sin(2 * math.pi * x / (period * 0.47) + phase * 1.7))
        pts_.append((x, y))
    return [(0, bottom)] + pts_ + [(w, bottom)]


def bg_hills():
    w, h = 1080.0, 600.0
    b = []
    b.append(polygon(hill_path(w, 250, 80, 900, 0.6, h), "#b4e89a"))
    b.append(polygon(hill_path(w, 330, 60, 700, 2.4, h), "#8fdb6e"))
    # round trees on the middle hills
    for x, y, r in [(160, 300, 34), (210, 318, 24), (700, 292, 30), (905, 330, 26)]:
        b.append(rect(x - 5, y, 10, 40, "#8a5a32", rx=3))
        b.append(circle(x, y, r, "#5cc443"))
        b.append(circle(x - r * 0.3, y - r * 0.3, r * 0.4, "#86dc63"))
    b.append(polygon(hill_path(w, 430, 50, 600, 4.1, h), "#6fcb4e"))
    for x in range(40, 1080, 140):
        b.append(ellipse(x, 470 + 20 * math.sin(x), 26, 14, "#5bb93d"))
    return svg(w, h, b, "hills backdrop layer, 1080 x 600, transparent above the hills")


# ---------------------------------------------------------------- background stacks (world, 100 px per unit)
# The backdrop is a column of stacks 35 units high, four per background level. A stack's sky is a
# tall gradient kept as a small PNG (4 x 256 pixels, stretched when drawn: a gradient loses nothing,
# and a 35-unit SVG would be rasterised at several megapixels). Within a level the gradients run on
# from stack to stack and the fourth ends where the first begins, so the level repeats seamlessly;
# the band of cloud, mist or nebula along each stack's bottom edge covers the join where a new
# level starts above an older one.

BG_STACK_H = 35.0

# Colour by height within a level's 140 units, bottom first.
BG_LEVELS = {
    "day": [(0, SKY_BOTTOM), (8, "#c4eeff"), (15, SKY_MID), (23, "#5ec6f7"), (35, SKY_TOP), (70, "#2b9be6"),
            (105, "#5ec6f7"), (140, SKY_BOTTOM)],
    "sunset": [(0, "#ffe3b8"), (20, "#ffc48a"), (45, "#ff9f7a"), (75, "#f27a8a"), (105, "#ff9f7a"), (140, "#ffe3b8")],
    "dusk": [(0, "#b58cd6"), (30, "#8a6cc6"), (60, "#5a4aa8"), (90, "#3a2f80"), (115, "#5a4aa8"), (140, "#b58cd6")],
    "space": [(0, "#1c1a4a"), (35, "#12123a"), (70, "#080826"), (105, "#12123a"), (140, "#1c1a4a")],
}


def _rgb(hexcol):
    return tuple(int(hexcol[i:i + 2], 16) for i in (1, 3, 5))


def bg_colour_at(level, h):
    stops = BG_LEVELS[level]
    for (h0, c0), (h1, c1) in zip(stops, stops[1:]):
        if h0 <= h <= h1:
            t = (h - h0) / (h1 - h0)
            a, b = _rgb(c0), _rgb(c1)
            return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))
    return _rgb(stops[-1][1])


def png(w, h, rows):
    """An RGB PNG from rows of (r, g, b) pixels, top row first."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bg_gradient(level, k):
    w, h = 4, 256
    rows = []
    for y in range(h):
        height = BG_STACK_H * (k + 1 - (y + 0.5) / h)  # the top row is the stack's top
        rows.append([bg_colour_at(level, height)] * w)
    return png(w, h, rows)


def bg_cloud():
    b = cloud(150, 78, 100, 1.0)
    return svg(300, 140, b, "backdrop cloud, white so that a stack can tint it; 300 x 140 (3 x 1.4 units)")


def wrapped(x, reach, w):
    """x and its copies one tile to either side that still reach into a tile w wide: a shape drawn at
    each of them makes the picture repeat without a seam."""
    return [x + k * w for k in (-1, 0, 1) if -reach < x + k * w < w + reach]


def bg_cloud_band():
    # One tile of a bank of cloud that repeats sideways: its puffs wrap around the tile's edges, so
    # two tiles side by side meet without a seam. Opaque across its middle, where two stacks meet.
    w, h = 820.0, 240.0
    rng = random.Random(5)
    n = 12
    step = w / n
    top = [(i * step + rng.uniform(-12, 12), rng.uniform(72, 90), rng.uniform(40, 56)) for i in range(n)]
    bottom = [(i * step + step / 2 + rng.uniform(-12, 12), rng.uniform(150, 162), rng.uniform(34, 46)) for i in range(n)]
    b = []
    # a soft shade under the lower puffs, so the bank has a body
    for x, y, r in bottom:
        b += [circle(cx, y + 7, r, "#000000", opacity=0.05) for cx in wrapped(x, r, w)]
    b.append(rect(0, 92, w, 62, WHITE))
    for x, y, r in top + bottom:
        b += [circle(cx, y, r, WHITE) for cx in wrapped(x, r, w)]
    return svg(w, h, b, "bank of cloud along a stack's bottom edge (opaque across its middle), white to be tinted; "
                        "a tile of 820 x 240 (8.2 x 2.4 units) that repeats sideways without a seam")


def bg_nebula_band():
    w, h = 820.0, 260.0
    b = defs(linear_gradient("neb", [(0, "#1c1a4a", 0.0), (0.3, "#2a1f5e"), (0.5, "#4a2f7e"), (0.7, "#2a1f5e"),
                                     (1, "#1c1a4a", 0.0)]))
    b.append(rect(0, 0, w, h, "url(#neb)"))
    rng = random.Random(12)
    for _ in range(14):
        x, y, rx, ry = rng.uniform(0, w), rng.uniform(100, 160), rng.uniform(60, 140), rng.uniform(16, 30)
        colour = rng.choice(["#7a4fc0", "#4f6fd0", "#c05fa8"])
        b += [ellipse(cx, y, rx, ry, colour, opacity=0.35) for cx in wrapped(x, rx, w)]
    for _ in range(40):
        x, y, r, o = rng.uniform(0, w), rng.uniform(40, 220), rng.uniform(1.5, 3.5), rng.uniform(0.5, 1)
        b += [circle(cx, y, r, WHITE, opacity=o) for cx in wrapped(x, r, w)]
    return svg(w, h, b, "band of nebula along a space stack's bottom edge, opaque across its middle; a tile of "
                        "820 x 260 (8.2 x 2.6 units) that repeats sideways without a seam")


def bg_sun():
    b = defs(radial_gradient("bgsun", [(0, "#fffbe0", 0.95), (0.35, "#fff5b8", 0.6), (1, "#fff5b8", 0.0)]))
    b.append(circle(260, 260, 260, "url(#bgsun)"))
    return svg(520, 520, b, "soft day sun, 520 x 520 (5.2 units)")


def bg_sunset_sun():
    b = defs(radial_gradient("bgset", [(0, "#fff2c0", 1.0), (0.3, "#ffc070", 0.85), (0.6, "#ff9060", 0.35),
                                       (1, "#ff9060", 0.0)]))
    b.append(circle(300, 300, 300, "url(#bgset)"))
    b.append(circle(300, 300, 92, "#ffdc8a"))
    return svg(600, 600, b, "low evening sun with its glow, 600 x 600 (6 units)")


def bg_birds():
    b = []
    for x, y, s_ in [(40, 60, 1.0), (95, 40, 0.8), (140, 70, 0.9), (180, 30, 0.6)]:
        b.append(path(f"M{x - 18 * s_},{y - 6 * s_} Q{x - 8 * s_},{y - 12 * s_} {x},{y} Q{x + 8 * s_},{y - 12 * s_} {x + 18 * s_},{y - 6 * s_}",
                      stroke="#5a3a4a", sw=4 * s_))
    return svg(220, 100, b, "a few birds in flight, 220 x 100 (2.2 x 1 units)")


def bg_moon():
    b = defs(radial_gradient("moonglow", [(0, "#fff8e0", 0.7), (1, "#fff8e0", 0.0)]))
    b.append(circle(120, 120, 120, "url(#moonglow)"))
    b.append(path("M150,50 A72,72 0 1,0 150,190 A56,56 0 1,1 150,50 Z", fill="#fff3c4", stroke="#e8d28a", sw=3))
    return svg(240, 240, b, "crescent moon with a glow, 240 x 240 (2.4 units)")


def bg_stars():
    w, h = 760.0, 700.0
    rng = random.Random(31)
    b = []
    for _ in range(70):
        b.append(circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(1.2, 3.2), WHITE, opacity=rng.uniform(0.4, 1.0)))
    for _ in range(9):
        x, y, r = rng.uniform(20, w - 20), rng.uniform(20, h - 20), rng.uniform(7, 12)
        b.append(polygon(star_points(x, y, r, r * 0.25, 4), WHITE, opacity=0.9))
    return svg(w, h, b, "field of stars, transparent, tiles in both directions; 760 x 700 (7.6 x 7 units)")


def bg_planet():
    b = defs(linear_gradient("pl", [(0, "#ffb27a"), (1, "#c4566a")], 0, 0, 1, 1))
    b.append(ellipse(160, 130, 150, 34, "none", "#f2d0a0", 10, rot=-18))
    b.append(circle(160, 130, 82, "url(#pl)"))
    b.append(path("M92,108 Q160,92 228,112", stroke="#e88a6a", sw=12, opacity=0.6))
    b.append(path("M86,150 Q160,136 234,156", stroke="#a8405a", sw=10, opacity=0.5))
    b.append(path("M16,164 Q160,130 304,96", stroke="#f2d0a0", sw=10))
    return svg(320, 260, b, "ringed planet, 320 x 260 (3.2 x 2.6 units)")


def bg_planet_small():
    b = defs(linear_gradient("ps", [(0, "#8fe0ff"), (1, "#3a6ad0")], 0, 0, 1, 1))
    b.append(circle(60, 60, 54, "url(#ps)"))
    b.append(circle(42, 44, 12, "#ffffff", opacity=0.35))
    b.append(circle(76, 78, 9, "#2a4aa0", opacity=0.5))
    return svg(120, 120, b, "small blue planet, 120 x 120 (1.2 units)")


def bg_satellite():
    b = [rect(62, 36, 36, 28, "#d8dde8", "#5a6478", 3, rx=4), rect(4, 40, 52, 20, "#3f6fd0", "#23407a", 3),
         rect(104, 40, 52, 20, "#3f6fd0", "#23407a", 3), line(56, 50, 62, 50, "#5a6478", 3), line(98, 50, 104, 50, "#5a6478", 3),
         line(80, 36, 80, 18, "#5a6478", 3), circle(80, 16, 5, "#ff6b6b")]
    for x in (17, 30, 43, 117, 130, 143):
        b.append(line(x, 41, x, 59, "#23407a", 1.5))
    return svg(160, 90, b, "small satellite, 160 x 90 (1.6 x 0.9 units)")
