"""Menu, panels and HUD sprites (canvas pixels)."""

import math
import random

from sprites.kit import BOT_BAND, BOT_LINE, CHEEK, FROG, FROG_LIGHT, FROG_LINE, GOLD, GOLD_LIGHT, GOLD_LINE, PUPIL, RED, RED_LINE, WHITE, circle, defs, ellipse, f, line, linear_gradient, path, polygon, polyline, radial_gradient, rect, star_points, svg

# ---------------------------------------------------------------- UI (canvas pixels)

def title():
    w, h = 1000.0, 460.0
    band_top, band_bot = 200.0, 380.0
    g = defs(linear_gradient("band", [(0, "#7fe35c"), (1, "#36a839")]),
             linear_gradient("tail", [(0, "#3daa3a"), (1, "#27842c")]))
    b = list(g)
    line_col = FROG_LINE
    # ribbon tails
    for s in (-1, 1):
        x_in = 500 + s * 330
        x_out = 500 + s * 490
        tail = [(x_in, band_top + 60), (x_out, band_top + 60), (500 + s * 430, band_top + 150), (x_out, band_bot + 60), (x_in, band_bot + 60)]
        b.append(polygon(tail, "url(#tail)", line_col, 10))
        fold = [(500 + s * 400, band_bot), (500 + s * 400, band_bot + 60), (x_in, band_bot + 60)]
        b.append(polygon(fold, "#1f6b2a", line_col, 8))
    # frog peeking over the ribbon
    b.append(ellipse(500, 205, 180, 125, FROG, line_col, 10))
    b.append(ellipse(420, 118, 40, 16, FROG_LIGHT, opacity=0.8, rot=-20))
    for s in (-1, 1):
        ex = 500 + s * 95
        b.append(circle(ex, 95, 62, FROG, line_col, 10))
        b.append(circle(ex, 95, 45, WHITE, line_col, 6))
        b.append(circle(ex - s * 6, 103, 22, PUPIL))
        b.append(circle(ex - s * 6 - 8, 94, 7, WHITE))
    b.append(ellipse(355, 160, 26, 13, CHEEK, opacity=0.85))
    b.append(ellipse(645, 160, 26, 13, CHEEK, opacity=0.85))
    b.append(path("M455,160 Q500,185 545,160", stroke=line_col, sw=9))
    # main band (text goes here)
    b.append(path(f"M140,{band_top} Q500,{band_top - 34} 860,{band_top} L860,{band_bot} Q500,{band_bot - 34} 140,{band_bot} Z",
                  fill="url(#band)", stroke=line_col, sw=10))
    b.append(path(f"M170,{band_top + 22} Q500,{band_top - 8} 830,{band_top + 22}", stroke="#b8f59a", sw=8, opacity=0.9))
    b.append(path(f"M170,{band_bot - 18} Q500,{band_bot - 50} 830,{band_bot - 18}", stroke="#1f7a2c", sw=6, opacity=0.5))
    # hands gripping the band
    for s in (-1, 1):
        hx = 500 + s * 250
        b.append(ellipse(hx, band_top - 6, 36, 24, FROG, line_col, 9))
        b.append(line(hx - 12, band_top - 8, hx - 12, band_top + 6, line_col, 6))
        b.append(line(hx + 12, band_top - 8, hx + 12, band_top + 6, line_col, 6))
    # sparkles
    for x, y, r in [(120, 90, 24), (900, 120, 30), (60, 300, 16), (950, 330, 18)]:
        b.append(polygon(star_points(x, y, r, r * 0.32, 4), GOLD_LIGHT, GOLD_LINE, 4))
    return svg(w, h, b, "title badge: frog holding a ribbon; the game title is written on the ribbon "
                        "(about x 180-820, y 205-350) with a font; 1000 x 460 canvas pixels")


def round_button(size, grad_id, top, bottom, rim, icon):
    c = size / 2
    r = size / 2 - 14
    b = defs(linear_gradient(grad_id, [(0, top), (1, bottom)]))
    b.append(circle(c, c + 9, r + 4, rim))
    b.append(circle(c, c - 2, r, f"url(#{grad_id})", rim, size * 0.03))
    b.append(ellipse(c, c - r * 0.52, r * 0.62, r * 0.28, WHITE, opacity=0.28))
    b += icon
    return b


def play_button():
    s = 360.0
    tri = [(148, 112), (148, 236), (258, 174)]
    icon = [polygon([(x + 3, y + 6) for x, y in tri], "#1f6b2a", "#1f6b2a", 26, opacity=0.35),
            polygon(tri, WHITE, WHITE, 26)]
    b = round_button(s, "btn", "#86e65e", "#33a83a", FROG_LINE, icon)
    return svg(s, s, b, "play button, 360 x 360 canvas pixels")


def new_game_button():
    s = 300.0
    cx, cy, r = 150.0, 146.0, 60.0
    a0, sweep = -75.0, 285.0
    arc = []
    for i in range(41):
        a = math.radians(a0 + sweep * i / 40)
        arc.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    end_a = math.radians(a0 + sweep)
    d = (-math.sin(end_a), math.cos(end_a))
    n = (math.cos(end_a), math.sin(end_a))
    e = arc[-1]
    tip = (e[0] + d[0] * 34, e[1] + d[1] * 34)
    base1 = (e[0] + n[0] * 32 - d[0] * 4, e[1] + n[1] * 32 - d[1] * 4)
    base2 = (e[0] - n[0] * 32 - d[0] * 4, e[1] - n[1] * 32 - d[1] * 4)
    head = [tip, base1, base2]
    sh = [(x + 3, y + 6) for x, y in arc]
    icon = [polyline(sh, "#1f6b2a", 28, opacity=0.35),
            polygon([(x + 3, y + 6) for x, y in head], "#1f6b2a", "#1f6b2a", 10, opacity=0.35),
            polyline(arc[:-1], WHITE, 28, cap="round"),
            polygon(head, WHITE, WHITE, 10)]
    b = round_button(s, "btn", "#86e65e", "#33a83a", FROG_LINE, icon)
    return svg(s, s, b, "new game button: circular arrow, 300 x 300 canvas pixels")


def next_level_button():
    s = 300.0
    arrow = [(92, 128), (170, 128), (170, 90), (226, 150), (170, 210), (170, 172), (92, 172)]
    icon = [polygon([(x + 3, y + 6) for x, y in arrow], "#1f6b2a", "#1f6b2a", 14, opacity=0.35),
            polygon(arrow, WHITE, WHITE, 14)]
    b = round_button(s, "btn", "#86e65e", "#33a83a", FROG_LINE, icon)
    return svg(s, s, b, "next level button: arrow to the right, 300 x 300 canvas pixels")


def rays(cx, cy, r, n, colour, opacity, rot=0.0):
    out = []
    for i in range(n):
        a0 = math.radians(rot + i * 360.0 / n)
        a1 = math.radians(rot + (i + 0.5) * 360.0 / n)
        out.append(polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                           colour, opacity=opacity))
    return out


def win():
    s = 600.0
    c = 300.0
    b = defs(radial_gradient("halo", [(0, "#fffbe3", 1.0), (0.7, "#fff0a6", 0.9), (1, "#fff0a6", 0.0)]),
             linear_gradient("cup", [(0, GOLD_LIGHT), (0.5, GOLD), (1, "#f2a724")], 0, 0, 1, 0))
    b.append(circle(c, c, 295, "url(#halo)"))
    b += rays(c, c, 290, 16, "#ffe066", 0.55, rot=-90)
    # trophy
    line_col = GOLD_LINE
    for s_ in (-1, 1):
        b.append(path(f"M{c + s_ * 95},{190} Q{c + s_ * 175},{190} {c + s_ * 165},{262} Q{c + s_ * 155},{320} {c + s_ * 80},{330}",
                      stroke=line_col, sw=34))
        b.append(path(f"M{c + s_ * 95},{190} Q{c + s_ * 175},{190} {c + s_ * 165},{262} Q{c + s_ * 155},{320} {c + s_ * 80},{330}",
                      stroke=GOLD, sw=18))
    b.append(path(f"M{c - 120},150 L{c + 120},150 Q{c + 118},320 {c + 30},360 L{c - 30},360 Q{c - 118},320 {c - 120},150 Z",
                  fill="url(#cup)", stroke=line_col, sw=10))
    b.append(ellipse(c, 150, 120, 20, GOLD_LIGHT, line_col, 10))
    b.append(path(f"M{c - 85},190 Q{c - 80},290 {c - 40},330", stroke=WHITE, sw=14, opacity=0.55))
    b.append(rect(c - 22, 355, 44, 60, GOLD, line_col, 10))
    b.append(rect(c - 80, 410, 160, 30, GOLD, line_col, 10, rx=10))
    b.append(rect(c - 110, 436, 220, 56, "#8b5a2b", "#5b3a1f", 10, rx=14))
    b.append(rect(c - 60, 451, 120, 26, GOLD_LIGHT, line_col, 5, rx=6))
    b.append(polygon(star_points(c, 248, 50, 21, 5), WHITE, line_col, 6))
    # confetti
    rng = random.Random(21)
    cols = [RED, "#4fc3f7", "#8ee05a", "#b58cff", "#ff8fc1", GOLD]
    for i in range(22):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(215, 280)
        x, y = c + rr * math.cos(a), c + rr * math.sin(a)
        b.append(rect(x - 9, y - 5, 18, 10, cols[i % len(cols)], rx=3, rot=rng.uniform(0, 180)))
    for x, y, r in [(110, 130, 28), (490, 110, 34), (520, 400, 22), (80, 430, 20)]:
        b.append(polygon(star_points(x, y, r, r * 0.45, 5), GOLD, line_col, 5))
    return svg(s, s, b, "win picture: trophy in a star burst, 600 x 600 canvas pixels")


def fail():
    s = 600.0
    c = 300.0
    b = defs(radial_gradient("halo", [(0, "#f3f7ff", 1.0), (0.7, "#d9e6f7", 0.9), (1, "#d9e6f7", 0.0)]))
    b.append(circle(c, c, 295, "url(#halo)"))
    b += rays(c, c, 285, 12, "#c5d6ee", 0.5, rot=-90)
    crack = [(300, 232), (284, 272), (314, 306), (286, 346), (310, 388), (300, 440)]
    crack_rev = list(reversed(crack))
    left = (f"M300,440 C160,350 140,225 215,192 C258,174 290,200 300,232 "
            + " ".join(f"L{f(x)},{f(y)}" for x, y in crack[1:-1]) + " Z")
    right = (f"M300,232 C310,200 342,174 385,192 C460,225 440,350 300,440 "
             + " ".join(f"L{f(x)},{f(y)}" for x, y in crack_rev[1:-1]) + " Z")
    lt = "translate(-26 6) rotate(-9 300 440)"
    rt = "translate(26 -2) rotate(8 300 440)"
    for d, t in [(left, lt), (right, rt)]:
        b.append(path(d, fill="#ff6b7a", stroke=RED_LINE, sw=12, transform=t))
    b.append(path("M196,230 Q205,205 232,202", stroke=WHITE, sw=14, opacity=0.6, transform=lt))
    b.append(path("M372,214 Q395,222 402,246", stroke="#ffc2c8", sw=10, opacity=0.7, transform=rt))
    # little shards falling
    for x, y, rot in [(262, 482, 20), (330, 500, -30), (298, 530, 50)]:
        b.append(polygon([(x - 12, y - 6), (x + 10, y - 10), (x + 2, y + 10)], "#ff6b7a", RED_LINE, 5,
                         transform=f"rotate({rot} {x} {y})"))
    # a small rain cloud
    b += [ellipse(300, 118, 120, 34, "#9fb1c9"), circle(250, 100, 44, "#9fb1c9"), circle(320, 84, 54, "#9fb1c9"), circle(375, 108, 36, "#9fb1c9")]
    b += [ellipse(300, 112, 110, 28, "#b7c6da"), circle(252, 96, 36, "#b7c6da"), circle(320, 80, 46, "#b7c6da"), circle(372, 104, 28, "#b7c6da")]
    for x, y in [(240, 170), (300, 180), (360, 168)]:
        b.append(path(f"M{x},{y} Q{x + 9},{y + 16} {x},{y + 22} Q{x - 9},{y + 16} {x},{y} Z", fill="#6fc3f2", stroke="#3c8fc6", sw=3))
    return svg(s, s, b, "fail picture: broken heart under a rain cloud, 600 x 600 canvas pixels")


def panel():
    w, h = 900.0, 1100.0
    b = []
    b.append(rect(10, 26, w - 20, h - 36, "#000000", rx=64, opacity=0.18))
    b.append(rect(10, 10, w - 20, h - 36, "#fff9ec", "#f0b94a", 14, rx=64))
    b.append(rect(40, 40, w - 80, h - 96, "none", "#ffe3a3", 6, rx=44))
    return svg(w, h, b, "panel background, 900 x 1100 canvas pixels")


def white_pixel():
    return svg(4, 4, [rect(0, 0, 4, 4, WHITE)], "4 x 4 white square for tinted rectangles")


def test_card():
    """A 400 x 400 card to check sizes, colours, alpha and orientation of the picture pipeline."""
    items = [rect(0, 0, 400, 400, fill="#202020")]
    bars = ["#ffffff", "#ffff00", "#00ffff", "#00ff00", "#ff00ff", "#ff0000", "#0000ff", "#000000"]
    for i, c in enumerate(bars):
        items.append(rect(i * 50, 0, 50, 160, fill=c))
    for i in range(9):
        items.append(line(i * 50, 160, i * 50, 400, "#808080", 2))
        items.append(line(0, 160 + i * 30, 400, 160 + i * 30, "#808080", 2))
    items.append(circle(200, 280, 100, stroke="#ffffff", sw=6))
    items.append(rect(20, 330, 60, 50, fill="#ff0000", opacity=0.5))
    # An arrow up and to the left marks the top-left corner.
    items.append(polygon([(20, 200), (60, 180), (60, 220)], fill="#ffffff"))
    items.append(polygon([(340, 190), (380, 190), (360, 170)], fill="#ffffff"))
    return svg(400, 400, items, "test card: colour bars, a grid, a circle and a half-transparent square")


# ---------------------------------------------------------------- HUD: level plate and progress bar
# The bar's window spans 424.1 canvas units (the fill's travel); the plate to its left hides the
# fill while it waits there, so the plate is at least as wide as the window.

HUD_H = 92.0
HUD_LINE = "#1f4d2b"


def hud_plate():
    w, h = 460.0, HUD_H
    b = defs(linear_gradient("plate", [(0, "#3f9a45"), (1, "#23672f")]))
    b.append(rect(4, 8, w - 8, h - 10, "#000000", rx=38, opacity=0.22))
    b.append(rect(4, 4, w - 8, h - 12, "url(#plate)", HUD_LINE, 6, rx=36))
    b.append(path(f"M30,18 L{w - 30},18", stroke="#8fe07a", sw=6, opacity=0.6))
    return svg(w, h, b, "level plate at the left of the progress bar, 460 x 92 canvas pixels; the caption is written on it")


def notice_plate():
    # A rounded card with a warning badge at its left; the notice's text goes to the right of it.
    w, h = 860.0, 200.0
    b = defs(linear_gradient("notice", [(0, "#2b3f63"), (1, "#1b2a45")]))
    b.append(rect(6, 12, w - 12, h - 14, "#000000", rx=34, opacity=0.25))
    b.append(rect(6, 6, w - 12, h - 16, "url(#notice)", "#f2c14e", 5, rx=32))
    b.append(circle(88, 96, 46, "#f2c14e", "#b7861c", 4))
    b.append(rect(82, 62, 12, 44, "#2b3f63", rx=6))
    b.append(circle(88, 124, 7.5, "#2b3f63"))
    return svg(w, h, b, "card of a notice about the settings file, 860 x 200 canvas pixels; text to the right of its badge")


def bar_track():
    w, h = 440.0, 60.0
    b = defs(linear_gradient("track", [(0, "#16301f"), (1, "#2c4a35")]))
    b.append(rect(0, 0, w, h, "url(#track)", rx=10))
    return svg(w, h, b, "progress bar track behind the fill, 440 x 60 canvas pixels")


def bar_fill():
    w, h = 424.0, 44.0
    b = defs(linear_gradient("fill", [(0, "#ffffff"), (0.55, "#f2f2f2"), (1, "#c8c8c8")]))
    b.append(rect(0, 0, w, h, "url(#fill)", rx=6))
    b.append(rect(8, 6, w - 16, 9, WHITE, rx=4, opacity=0.75))
    return svg(w, h, b, "progress bar fill, near-white so that its tint shows; 424 x 44 canvas pixels")


def bar_rim():
    w, h = 470.0, HUD_H
    # a frame with a hole: outer and inner outlines in one path, drawn even-odd
    o, i = (4, 4, w - 8, h - 12, 30), (23, 16, w - 46, h - 36, 10)

    def rrect(x, y, rw, rh, r):
        return (f"M{f(x + r)},{f(y)} L{f(x + rw - r)},{f(y)} Q{f(x + rw)},{f(y)} {f(x + rw)},{f(y + r)} "
                f"L{f(x + rw)},{f(y + rh - r)} Q{f(x + rw)},{f(y + rh)} {f(x + rw - r)},{f(y + rh)} "
                f"L{f(x + r)},{f(y + rh)} Q{f(x)},{f(y + rh)} {f(x)},{f(y + rh - r)} L{f(x)},{f(y + r)} "
                f"Q{f(x)},{f(y)} {f(x + r)},{f(y)} Z")
    b = defs(linear_gradient("rim", [(0, GOLD_LIGHT), (1, "#e79a26")]))
    b.append(rect(4, 8, w - 8, h - 10, "none", "#000000", 10, rx=32, opacity=0.2))
    b.append(f'<path d="{rrect(*o)} {rrect(*i)}" fill="url(#rim)" fill-rule="evenodd" stroke="{GOLD_LINE}" stroke-width="5"/>')
    b.append(path(f"M40,10 L{w - 40},10", stroke=WHITE, sw=4, opacity=0.6))
    return svg(w, h, b, "golden frame around the progress bar's window (transparent inside), 470 x 92 canvas pixels")


def bar_flash():
    w, h = 480.0, 110.0
    b = defs(radial_gradient("flash", [(0, "#ffffff", 0.95), (0.6, "#fff4b0", 0.55), (1, "#fff4b0", 0.0)]))
    b.append(ellipse(w / 2, h / 2, w / 2, h / 2, "url(#flash)"))
    return svg(w, h, b, "bright flash over the progress bar when it starts a new level, 480 x 110 canvas pixels")
def tutorial_hand():
    """A pointing hand, index finger up; its fingertip is the top centre of the finger."""
    w, h = 240.0, 300.0
    skin, shade, line_col = "#ffd9b3", "#f2b98a", "#7a4a2a"
    shapes = [
        ("ellipse", (70, 196, 24, 46, -28)),          # thumb
        ("rect", (64, 128, 140, 142, 44)),            # palm
        ("circle", (146, 140, 22)),                   # folded fingers
        ("circle", (174, 146, 21)),
        ("circle", (196, 158, 18)),
        ("rect", (82, 14, 46, 160, 23)),              # index finger
    ]

    def draw(kind, a, fill, stroke=None, sw=None):
        if kind == "ellipse":
            return ellipse(a[0], a[1], a[2], a[3], fill, stroke, sw, rot=a[4])
        if kind == "circle":
            return circle(a[0], a[1], a[2], fill, stroke, sw)
        return rect(a[0], a[1], a[2], a[3], fill, stroke, sw, rx=a[4])

    # Every outline first, then every fill: one silhouette with no seams inside.
    b = [draw(k, a, line_col, line_col, 12) for k, a in shapes]
    b += [draw(k, a, skin) for k, a in shapes]
    b.append(rect(94, 22, 14, 52, WHITE, rx=7, opacity=0.45))          # shine on the finger
    b.append(path("M 150 250 Q 190 246 198 200", stroke=shade, sw=10))  # palm shade
    b.append(path("M 92 40 Q 105 30 118 40", stroke=shade, sw=5))       # nail
    b.append(rect(74, 262, 122, 34, BOT_BAND, BOT_LINE, 6, rx=10))      # cuff
    return svg(w, h, b, "tutorial hand pointing up, fingertip at (105, 14); 240 x 300 canvas pixels")


def tap_ring():
    return svg(160, 160, [circle(80, 80, 68, stroke=WHITE, sw=12)], "tap ring under the tutorial hand; 160 x 160 canvas pixels")
