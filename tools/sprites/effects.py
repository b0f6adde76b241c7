"""Landing effects and the level-complete particles (world, 100 px per unit)."""

import random

from sprites.kit import GOLD_LIGHT, GOLD_LINE, WHITE, circle, defs, polygon, radial_gradient, rect, star_points, svg
from sprites.ui import rays

# ---------------------------------------------------------------- effects

def puff(w, h, circles, rim, shade, fill, comment):
    b = []
    b += [circle(x, y, r + 1.6, rim) for x, y, r in circles]
    b += [circle(x, y, r, shade) for x, y, r in circles]
    b += [circle(x - r * 0.12, y - r * 0.2, r * 0.8, fill) for x, y, r in circles]
    return svg(w, h, b, comment)


def poof():
    c = [(16, 29, 10), (30, 29, 11), (24, 19, 10), (37, 36, 7), (11, 36, 6.5), (24, 36, 8)]
    return puff(48, 48, c, "#b9c6d4", "#dde5ee", WHITE, "poof: white-grey cloud puff particle, 0.48 x 0.48 world units")


def smoke():
    c = [(14, 24, 8.5), (26, 23, 9.5), (20, 15, 8), (31, 29, 6), (10, 30, 5.5), (20, 30, 7)]
    return puff(40, 40, c, "#b59c72", "#dcc69e", "#f5ead2", "smoke: dust puff particle, 0.4 x 0.4 world units")


def spark():
    b = defs(radial_gradient("g", [(0, WHITE, 1.0), (0.45, WHITE, 0.55), (1, WHITE, 0.0)]))
    b.append(circle(8, 8, 8, "url(#g)"))
    b.append(polygon(star_points(8, 8, 7.5, 2.0, 4), WHITE))
    return svg(16, 16, b, "spark: white explosion particle for tinting, 0.16 x 0.16 world units")


def explosion():
    rng = random.Random(11)
    c = 80
    b = []
    b.append(polygon(star_points(c, c, 78, 50, 14, rot=-90, jitter=0.08, rng=rng), "#ff6a3d", "#b2361c", 3.5))
    b.append(polygon(star_points(c, c, 58, 38, 11, rot=-75, jitter=0.08, rng=rng), "#ffa53d", "#c8641c", 2.5))
    b.append(polygon(star_points(c, c, 38, 25, 9, rot=-90, jitter=0.08, rng=rng), "#ffe66d"))
    b.append(circle(c, c, 15, WHITE))
    b.append(circle(c - 22, c - 30, 6, WHITE, opacity=0.8))
    b.append(circle(c + 30, c + 20, 4, WHITE, opacity=0.8))
    return svg(160, 160, b, "explosion burst star, 1.6 x 1.6 world units")


# ---------------------------------------------------------------- level-complete effects (world, 100 px per unit)

def confetti():
    b = [rect(1, 1, 22, 12, WHITE, "#d8d8d8", 1.5, rx=3), rect(3, 3, 18, 3, WHITE, opacity=0.9)]
    return svg(24, 14, b, "confetti piece, white so that each burst tints it; 24 x 14 (0.24 x 0.14 world units)")


def star_particle():
    b = [polygon(star_points(20, 21, 18, 8, 5), WHITE, "#e0e0e0", 2), circle(17, 16, 4, WHITE, opacity=0.9)]
    return svg(40, 40, b, "five-pointed star particle, white so that it can be tinted; 40 x 40 (0.4 world units)")


def level_burst():
    s_ = 400.0
    c = s_ / 2
    b = defs(radial_gradient("lb", [(0, "#fffbe0", 0.95), (0.45, "#ffe27a", 0.55), (1, "#ffd23f", 0.0)]))
    b.append(circle(c, c, c, "url(#lb)"))
    b += rays(c, c, c - 4, 14, "#fff3a8", 0.55, rot=-90)
    b.append(polygon(star_points(c, c + 4, 70, 30, 5), GOLD_LIGHT, GOLD_LINE, 6))
    return svg(s_, s_, b, "golden glow with rays and a star behind the last platform when a level is won, 400 x 400 (4 world units)")
