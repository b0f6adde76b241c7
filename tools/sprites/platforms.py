"""Platform pieces (50 tall) and the side borders."""

from sprites.kit import BAMBOO, BAMBOO_DARK, BAMBOO_LIGHT, BAMBOO_LINE, EARTH_LINE, GOLD, GOLD_LINE, GRASS, GRASS_DARK, GRASS_LIGHT, RED, RED_LINE, SOIL, SOIL_DARK, SOIL_PEBBLE, WHITE, circle, clip_y, ellipse, f, group, line, path, polygon, polyline, quad, rect, star_points, svg

# ---------------------------------------------------------------- platforms (50 tall)

PH = 50.0
P_TOP, P_BOT = 1.5, 48.5
P_GRASS_END = 17.0
P_SW = 3.0


def band_layers(poly, bands):
    """Fills horizontal bands of a polygon: bands = [(y0, y1, colour)]."""
    out = []
    for y0, y1, col in bands:
        p = clip_y(poly, y0, y1)
        if len(p) >= 3:
            out.append(polygon(p, col))
    return out


PLATFORM_BANDS = [
    (P_TOP, P_GRASS_END, GRASS),
    (4.5, 7.5, GRASS_LIGHT),
    (P_GRASS_END - 3.5, P_GRASS_END, GRASS_DARK),
    (P_GRASS_END, P_BOT, SOIL),
    (37.0, P_BOT, SOIL_DARK),
]


def left_profile(x_right, corner_top=11.0, corner_bottom=14.0):
    """Outline of a rounded left end, from the top right to the bottom right."""
    p = [(x_right, P_TOP), (P_TOP + corner_top, P_TOP)]
    p += quad((P_TOP + corner_top, P_TOP), (P_TOP, P_TOP), (P_TOP, P_TOP + corner_top), 8)
    p.append((P_TOP, 30.0))
    p += quad((P_TOP, 30.0), (P_TOP, P_BOT), (P_TOP + corner_bottom, P_BOT), 10)
    p.append((x_right, P_BOT))
    return p


def grass_drip(x, w, depth=6.5, yoff=0.0):
    top, bot = P_GRASS_END - 2 + yoff, P_GRASS_END + depth + yoff
    return path(f"M{f(x)},{f(top)} Q{f(x)},{f(bot)} {f(x + w / 2)},{f(bot)} "
                f"Q{f(x + w)},{f(bot)} {f(x + w)},{f(top)} Z", fill=GRASS_DARK, stroke=EARTH_LINE, sw=2.2)


def platform_left_cap_items(x_right=30.0):
    prof = left_profile(x_right)
    out = band_layers(prof, PLATFORM_BANDS[3:])
    out += [ellipse(13, 32, 3.5, 2.2, SOIL_PEBBLE), ellipse(21, 42, 2.5, 1.6, SOIL_DARK)]
    out.append(grass_drip(4, 11))
    out += band_layers(prof, PLATFORM_BANDS[:3])
    out.append(polyline(prof, EARTH_LINE, P_SW))
    return out


def platform_left_cap():
    return svg(30, PH, platform_left_cap_items(), "platform left end, 0.3 x 0.5 world units")


def platform_right_cap():
    b = group(platform_left_cap_items(), "matrix(-1 0 0 1 30 0)")
    return svg(30, PH, b, "platform right end, 0.3 x 0.5 world units")


def platform_middle_items(x0, w):
    out = []
    for y0, y1, col in PLATFORM_BANDS:
        out.append(rect(x0, y0, w, y1 - y0, col))
    out.append(line(x0, P_TOP, x0 + w, P_TOP, EARTH_LINE, P_SW, cap="butt"))
    out.append(line(x0, P_BOT, x0 + w, P_BOT, EARTH_LINE, P_SW, cap="butt"))
    return out


def platform_middle():
    return svg(100, PH, platform_middle_items(0, 100),
               "platform middle band, 1.0 x 0.5 world units, stretched or tiled horizontally")


def full_platform_items(w, yoff, bands=PLATFORM_BANDS, pebbles=True):
    """A whole platform of width w as one rounded island, shifted down by yoff."""
    prof = left_profile(w / 2)
    right = [(w - x, y) for (x, y) in reversed(prof)]
    poly = prof[:-1] + right[1:]
    poly = [(x, y + yoff) for x, y in poly]
    shifted = [(y0 + yoff, y1 + yoff, c) for y0, y1, c in bands]
    out = band_layers(poly, shifted[3:])
    if pebbles:
        for px, py, rx, ry, col in [(0.12, 31, 3.5, 2.2, SOIL_PEBBLE), (0.3, 41, 2.5, 1.6, SOIL_DARK), (0.55, 30, 3, 1.8, SOIL_PEBBLE),
                                    (0.78, 40, 3.5, 2, SOIL_DARK), (0.9, 30, 2.5, 1.6, SOIL_PEBBLE)]:
            out.append(ellipse(px * w, py + yoff, rx, ry, col))
    return poly, shifted, out


def platform_checkpoint():
    w, h, yoff = 330.0, 120.0, 70.0
    checker_y0, checker_y1 = 20.5, 28.5
    poly, shifted, b = full_platform_items(w, yoff)
    # a checkered finish band across the soil
    band = clip_y(poly, checker_y0 + yoff - 1.5, checker_y1 + yoff + 1.5)
    b.append(polygon(band, EARTH_LINE))
    sq = 10.0
    x = 0.0
    k = 0
    while x < w:
        for row in range(2):
            y = checker_y0 + yoff + row * 4
            col = WHITE if (k + row) % 2 == 0 else "#3a3a55"
            b.append(rect(x, y, sq, 4, col))
        x += sq
        k += 1
    # cover the checker outside the rounded ends again with the outline shape
    b.append(grass_drip(4, 12, yoff=yoff))
    b.append(grass_drip(w - 16, 12, yoff=yoff))
    b += band_layers(poly, shifted[:3])
    b.append(polygon(poly, "none", EARTH_LINE, P_SW))

    # poles
    pole_line = "#3a3a55"
    lx, rx = 30.0, 300.0
    b += [line(lx, 74, lx, 8, pole_line, 7), line(lx, 74, lx, 8, "#eef2f8", 3.5)]
    b += [line(rx, 74, rx, 34, pole_line, 7), line(rx, 74, rx, 34, "#eef2f8", 3.5)]
    # pennant string from pole to post, with little flags
    p0, p1, p2 = (lx, 16.0), ((lx + rx) / 2, 58.0), (rx, 36.0)
    string = [p0] + quad(p0, p1, p2, 30)
    b.append(polyline(string, pole_line, 1.8))
    colours = [GOLD, "#4fc3f7", "#ff8fc1", "#8ee05a", "#b58cff"]
    n = 9
    for i in range(n):
        t0 = (i + 0.6) / (n + 0.6)
        t1 = t0 + 0.7 / (n + 0.6)

        def bez(t):
            return ((1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * p1[0] + t * t * p2[0],
                    (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * p1[1] + t * t * p2[1])

        a, c = bez(t0), bez(t1)
        tip = ((a[0] + c[0]) / 2, (a[1] + c[1]) / 2 + 14)
        b.append(polygon([a, c, tip], colours[i % len(colours)], pole_line, 1.6))
    # the flag
    b.append(path(f"M{lx},9 Q{lx + 18},2 {lx + 34},10 Q{lx + 50},18 {lx + 66},10 L{lx + 66},38 "
                  f"Q{lx + 50},46 {lx + 34},38 Q{lx + 18},30 {lx},37 Z", fill=RED, stroke=RED_LINE, sw=2.6))
    b.append(path(f"M{lx + 4},13 Q{lx + 18},8 {lx + 32},14", stroke="#ff9a9d", sw=3))
    b.append(polygon(star_points(lx + 34, 24, 9, 4, 5), GOLD, GOLD_LINE, 1.6))
    b += [circle(lx, 7, 4.5, GOLD, GOLD_LINE, 2), circle(rx, 33, 4, GOLD, GOLD_LINE, 2)]
    return svg(w, h, b, "last platform of a level: platform band (bottom 0.5 units) with flag and pennants, 3.3 x 1.2 world units")


# ---------------------------------------------------------------- borders

def side_border():
    w, h = 40.0, 400.0
    b = []
    b.append(rect(6, -2, 28, h + 4, BAMBOO))
    b.append(rect(10, -2, 5, h + 4, BAMBOO_LIGHT))
    b.append(rect(27, -2, 7, h + 4, BAMBOO_DARK))
    b.append(line(6, -2, 6, h + 2, BAMBOO_LINE, 2.5, cap="butt"))
    b.append(line(34, -2, 34, h + 2, BAMBOO_LINE, 2.5, cap="butt"))
    for y in range(0, 401, 100):
        b.append(rect(3.5, y - 3.5, 33, 7, BAMBOO_DARK, BAMBOO_LINE, 2.2, rx=3.5))
        b.append(line(7, y - 1, 33, y - 1, BAMBOO_LIGHT, 1.4, opacity=0.8))
    # small leaves
    for y, side in [(150, 1), (340, -1)]:
        x = 20
        b.append(path(f"M{x},{y} Q{x + side * 14},{y - 16} {x + side * 18},{y - 4} Q{x + side * 8},{y + 4} {x},{y} Z",
                      fill="#5fcf4a", stroke=BAMBOO_LINE, sw=1.6))
        b.append(line(x, y, x + side * 13, y - 5, BAMBOO_LINE, 1.0))
    return svg(w, h, b, "side border: bamboo pole, 0.4 x 4.0 world units, tiles vertically")
