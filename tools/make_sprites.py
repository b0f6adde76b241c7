#!/usr/bin/env python3
"""Writes the game's SVG sprites into assets/sprites/.

Python 3 standard library only.  Run from anywhere:

    python3 tools/make_sprites.py [OUTPUT_DIR]

The art is flat cartoon: bright fills, one darker outline colour per object,
a lighter highlight band and a darker shade band.  Every file keeps to the
SVG subset that SDL2_image's rasteriser (nanosvg) draws: path, rect, circle,
ellipse, line, polyline, polygon, linear and radial gradients, fill, stroke,
opacity and transforms.  No <text>, <style>, <use>, filters, masks or clips.
World sprites are drawn at 100 pixels per world unit; UI sprites in pixels of
the 1080 x 1920 canvas.  The viewBox always equals the pixel size.
"""

import math
import os
import random
import sys

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

# ---------------------------------------------------------------- palette

FROG = "#6dd43f"
FROG_SHADE = "#4fb02f"
FROG_LIGHT = "#9cea6a"
FROG_LINE = "#1f5f2a"
BELLY = "#e3f7a4"
EYE_WHITE = "#ffffff"
PUPIL = "#22313f"
CHEEK = "#ff8fa3"
MOUTH = "#d9435a"

BOT = "#f2f7fc"
BOT_SHADE = "#c5d5e6"
BOT_BAND = "#3fa9f5"
BOT_LINE = "#2b4663"
VISOR = "#213247"
BOT_EYE = "#5cf4ff"
ANTENNA = "#ff8a3d"
WING = "#c9f1ff"
WING_LINE = "#3c9fe6"

GRASS = "#7ddb4f"
GRASS_LIGHT = "#b2f277"
GRASS_DARK = "#4eab35"
SOIL = "#cf8f50"
SOIL_DARK = "#ae713b"
SOIL_PEBBLE = "#e5b27a"
EARTH_LINE = "#5b3a1f"

BAMBOO = "#a4dc4e"
BAMBOO_LIGHT = "#d4f591"
BAMBOO_DARK = "#74b73a"
BAMBOO_LINE = "#3f6e22"

GOLD = "#ffc93c"
GOLD_LIGHT = "#ffe584"
GOLD_LINE = "#b0701a"
RED = "#ff5a5f"
RED_LINE = "#a3303e"
SKY_TOP = "#3fb8f5"
SKY_MID = "#8ad9ff"
SKY_BOTTOM = "#dff7ff"
WHITE = "#ffffff"


# ---------------------------------------------------------------- helpers

def f(v):
    """Formats a number compactly."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def svg(w, h, body, comment):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f"<!-- frogclimb: {comment} -->\n"
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
        f'viewBox="0 0 {f(w)} {f(h)}">\n' + "".join("  " + line + "\n" for line in body) + "</svg>\n"
    )


def circle(cx, cy, r, fill="none", stroke=None, sw=None, opacity=None):
    return f"<circle {attrs(cx=float(cx), cy=float(cy), r=float(r), fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity)}/>"


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, opacity=None, rot=None):
    tr = None if rot is None else f"rotate({f(rot)} {f(cx)} {f(cy)})"
    return f"<ellipse {attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity, transform=tr)}/>"


def rect(x, y, w, h, fill="none", stroke=None, sw=None, rx=None, opacity=None, rot=None):
    tr = None if rot is None else f"rotate({f(rot)} {f(x + w / 2)} {f(y + h / 2)})"
    return f"<rect {attrs(x=float(x), y=float(y), width=float(w), height=float(h), rx=None if rx is None else float(rx), fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity, transform=tr)}/>"


def path(d, fill="none", stroke=None, sw=None, opacity=None, cap="round", join="round", transform=None):
    return f"<path {attrs(d=d, fill=fill, stroke=stroke, stroke_width=sw, stroke_linecap=cap if stroke else None, stroke_linejoin=join if stroke else None, opacity=opacity, transform=transform)}/>"


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def polygon(points, fill="none", stroke=None, sw=None, opacity=None, transform=None):
    return f"<polygon {attrs(points=pts(points), fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin='round' if stroke else None, opacity=opacity, transform=transform)}/>"


def polyline(points, stroke, sw, opacity=None, cap="round"):
    return f"<polyline {attrs(points=pts(points), fill='none', stroke=stroke, stroke_width=sw, stroke_linecap=cap, stroke_linejoin='round', opacity=opacity)}/>"


def line(x1, y1, x2, y2, stroke, sw, opacity=None, cap="round"):
    return f"<line {attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), stroke=stroke, stroke_width=sw, stroke_linecap=cap, opacity=opacity)}/>"


def group(items, transform):
    return [f'<g transform="{transform}">'] + ["  " + i for i in items] + ["</g>"]


def linear_gradient(gid, stops, x1=0, y1=0, x2=0, y2=1):
    # percentages: nanosvg reads plain numbers as pixels even in bounding-box units
    out = [f'<linearGradient id="{gid}" x1="{f(x1 * 100)}%" y1="{f(y1 * 100)}%" x2="{f(x2 * 100)}%" y2="{f(y2 * 100)}%">']
    for off, col, *op in stops:
        extra = f' stop-opacity="{f(op[0])}"' if op else ""
        out.append(f'  <stop offset="{f(off)}" stop-color="{col}"{extra}/>')
    out.append("</linearGradient>")
    return out


def radial_gradient(gid, stops, cx=0.5, cy=0.5, r=0.5):
    out = [f'<radialGradient id="{gid}" cx="{f(cx * 100)}%" cy="{f(cy * 100)}%" r="{f(r * 100)}%">']
    for off, col, *op in stops:
        extra = f' stop-opacity="{f(op[0])}"' if op else ""
        out.append(f'  <stop offset="{f(off)}" stop-color="{col}"{extra}/>')
    out.append("</radialGradient>")
    return out


def defs(*grads):
    out = ["<defs>"]
    for g in grads:
        out += ["  " + x for x in g]
    out.append("</defs>")
    return out


def quad(p0, p1, p2, n=10):
    """Samples a quadratic Bezier curve (without its first point)."""
    out = []
    for i in range(1, n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def clip_y(poly, y0, y1):
    """Clips a polygon to the horizontal band y0 <= y <= y1 (Sutherland-Hodgman)."""

    def clip(points, inside, cross):
        out = []
        for i, cur in enumerate(points):
            prev = points[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def at_y(y):
        def cross(a, b):
            t = (y - a[1]) / (b[1] - a[1])
            return (a[0] + t * (b[0] - a[0]), y)
        return cross

    p = clip(poly, lambda q: q[1] >= y0, at_y(y0))
    if p:
        p = clip(p, lambda q: q[1] <= y1, at_y(y1))
    return p


def star_points(cx, cy, r_out, r_in, n, rot=-90.0, jitter=0.0, rng=None):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        if jitter and rng:
            r *= 1 + rng.uniform(-jitter, jitter)
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def outlined_limb(points, width, fill, line_col, ow=2.5):
    """A thick rounded limb with an outline: a wide dark stroke under a fill stroke."""
    return [polyline(points, line_col, width + 2 * ow), polyline(points, fill, width)]


# ---------------------------------------------------------------- frog (80 x 70)

FW, FH = 80, 70
FSW = 2.5  # frog outline width


def frog_eye(cx, cy, r, kind="open", look=(0.0, 0.0)):
    out = [circle(cx, cy, r, FROG, FROG_LINE, FSW)]
    ir = r * 0.74
    if kind == "happy":
        out.append(path(f"M{f(cx - ir * 0.7)},{f(cy + 1.5)} Q{f(cx)},{f(cy - ir * 0.9)} {f(cx + ir * 0.7)},{f(cy + 1.5)}",
                        stroke=FROG_LINE, sw=2.6))
        return out
    out.append(circle(cx, cy, ir, EYE_WHITE, FROG_LINE, 1.6))
    if kind == "open":
        px, py = cx + look[0], cy + look[1]
        out.append(circle(px, py, ir * 0.5, PUPIL))
        out.append(circle(px - ir * 0.2, py - ir * 0.22, ir * 0.17, WHITE))
    elif kind == "scared":
        px, py = cx + look[0], cy + look[1]
        out.append(circle(px, py, ir * 0.26, PUPIL))
    elif kind == "spiral":
        sp = []
        turns = 2.3
        n = 60
        for i in range(n + 1):
            t = i / n
            a = t * turns * 2 * math.pi
            rr = ir * 0.8 * t
            sp.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        out.append(polyline(sp, PUPIL, 1.5))
    return out


def frog_idle():
    b = []
    b += [ellipse(11, 64.5, 9, 4, FROG_SHADE, FROG_LINE, FSW), ellipse(69, 64.5, 9, 4, FROG_SHADE, FROG_LINE, FSW)]
    b += [ellipse(17, 53, 12, 11, FROG_SHADE, FROG_LINE, FSW), ellipse(63, 53, 12, 11, FROG_SHADE, FROG_LINE, FSW)]
    b += [ellipse(40, 45, 26, 21.5, FROG, FROG_LINE, FSW)]
    b += [ellipse(34, 30, 10, 4, FROG_LIGHT, opacity=0.7, rot=-12)]
    b += [ellipse(40, 53, 15, 11, BELLY)]
    b += [ellipse(31, 65.5, 6.5, 3, FROG_SHADE, FROG_LINE, FSW), ellipse(49, 65.5, 6.5, 3, FROG_SHADE, FROG_LINE, FSW)]
    b += frog_eye(27, 21, 12, "open", (1.2, 1.0)) + frog_eye(53, 21, 12, "open", (-1.2, 1.0))
    b += [circle(37, 32.5, 0.9, FROG_LINE), circle(43, 32.5, 0.9, FROG_LINE)]
    b += [path("M30,37 Q40,45 50,37", stroke=FROG_LINE, sw=FSW)]
    b += [ellipse(21, 38, 4, 2.4, CHEEK, opacity=0.8), ellipse(59, 38, 4, 2.4, CHEEK, opacity=0.8)]
    return svg(FW, FH, b, "frog sitting, 0.8 x 0.7 world units")


def frog_jump():
    b = []
    # legs stretched down and out
    for s in (-1, 1):
        legs = [(40 + s * 8, 43), (40 + s * 14, 55), (40 + s * 18, 63)]
        b += outlined_limb(legs, 7, FROG_SHADE, FROG_LINE)
        b += [ellipse(40 + s * 20, 65.5, 7, 3, FROG_SHADE, FROG_LINE, FSW, rot=s * 15)]
    # arms thrown up
    for s in (-1, 1):
        arms = [(40 + s * 16, 30), (40 + s * 26, 20), (40 + s * 30, 12)]
        b += outlined_limb(arms, 5.5, FROG, FROG_LINE)
        b += [circle(40 + s * 31, 10, 4, FROG, FROG_LINE, FSW)]
    b += [ellipse(40, 32, 20, 18, FROG, FROG_LINE, FSW)]
    b += [ellipse(35, 22, 7, 3, FROG_LIGHT, opacity=0.7, rot=-15)]
    b += [ellipse(40, 39, 12, 9, BELLY)]
    b += frog_eye(30, 14, 10.5, "open", (0.6, -1.2)) + frog_eye(50, 14, 10.5, "open", (-0.6, -1.2))
    b += [path("M33,28 Q40,38 47,28 Z", fill=MOUTH, stroke=FROG_LINE, sw=2.2)]
    b += [ellipse(26, 29, 3, 2, CHEEK, opacity=0.8), ellipse(54, 29, 3, 2, CHEEK, opacity=0.8)]
    return svg(FW, FH, b, "frog jumping, legs stretched, 0.8 x 0.7 world units")


def frog_fall():
    b = []
    # legs dangling loosely
    for s in (-1, 1):
        legs = [(40 + s * 8, 44), (40 + s * 11, 55), (40 + s * 8, 63)]
        b += outlined_limb(legs, 6.5, FROG_SHADE, FROG_LINE)
        b += [ellipse(40 + s * 8, 65.5, 4, 3.2, FROG_SHADE, FROG_LINE, FSW)]
    # arms flailing up
    for s in (-1, 1):
        arms = [(40 + s * 17, 28), (40 + s * 28, 24), (40 + s * 32, 13)]
        b += outlined_limb(arms, 5.5, FROG, FROG_LINE)
        b += [circle(40 + s * 32, 11, 4, FROG, FROG_LINE, FSW)]
    b += [ellipse(40, 31, 20.5, 18, FROG, FROG_LINE, FSW)]
    b += [ellipse(35, 21, 7, 3, FROG_LIGHT, opacity=0.7, rot=-15)]
    b += [ellipse(40, 38, 12, 9, BELLY)]
    b += frog_eye(30, 14, 10.5, "open", (0.5, 2.6)) + frog_eye(50, 14, 10.5, "open", (-0.5, 2.6))
    b += [ellipse(40, 31.5, 3, 3.6, MOUTH, FROG_LINE, 2.0)]
    b += [ellipse(26, 28, 3, 2, CHEEK, opacity=0.8), ellipse(54, 28, 3, 2, CHEEK, opacity=0.8)]
    return svg(FW, FH, b, "frog falling, legs dangling, 0.8 x 0.7 world units")


def frog_land():
    b = []
    b += [ellipse(7, 66, 7, 3, FROG_SHADE, FROG_LINE, FSW), ellipse(73, 66, 7, 3, FROG_SHADE, FROG_LINE, FSW)]
    b += [ellipse(13, 58, 12, 8.5, FROG_SHADE, FROG_LINE, FSW), ellipse(67, 58, 12, 8.5, FROG_SHADE, FROG_LINE, FSW)]
    b += [ellipse(40, 54, 32, 14.5, FROG, FROG_LINE, FSW)]
    b += [ellipse(31, 44.5, 10, 2.6, FROG_LIGHT, opacity=0.7, rot=-6)]
    b += [ellipse(40, 60.5, 19, 7.5, BELLY)]
    b += [ellipse(29, 67, 7.5, 2.6, FROG_SHADE, FROG_LINE, FSW), ellipse(51, 67, 7.5, 2.6, FROG_SHADE, FROG_LINE, FSW)]
    b += frog_eye(26, 40, 11, "happy") + frog_eye(54, 40, 11, "happy")
    b += [path("M29,51.5 Q40,60 51,51.5", stroke=FROG_LINE, sw=FSW)]
    b += [ellipse(18, 52, 4.5, 2.4, CHEEK, opacity=0.85), ellipse(62, 52, 4.5, 2.4, CHEEK, opacity=0.85)]
    # little squash lines
    b += [line(2, 50, 5, 53, FROG_LINE, 1.8, opacity=0.6), line(78, 50, 75, 53, FROG_LINE, 1.8, opacity=0.6)]
    return svg(FW, FH, b, "frog landing, squashed, 0.8 x 0.7 world units")


def small_star(cx, cy, r, rot=0.0):
    return polygon(star_points(cx, cy, r, r * 0.45, 5, rot=-90 + rot), GOLD, GOLD_LINE, 1.2)


def frog_fail():
    b = []
    inner = []
    inner += [ellipse(11, 64.5, 9, 4, FROG_SHADE, FROG_LINE, FSW), ellipse(69, 64.5, 9, 4, FROG_SHADE, FROG_LINE, FSW)]
    inner += [ellipse(17, 53, 12, 11, FROG_SHADE, FROG_LINE, FSW), ellipse(63, 53, 12, 11, FROG_SHADE, FROG_LINE, FSW)]
    # hands up by the cheeks in fright
    for s in (-1, 1):
        inner += outlined_limb([(40 + s * 20, 50), (40 + s * 29, 42), (40 + s * 30, 34)], 5.5, FROG, FROG_LINE)
    inner += [ellipse(40, 45, 26, 21.5, FROG, FROG_LINE, FSW)]
    inner += [ellipse(34, 30, 10, 4, FROG_LIGHT, opacity=0.7, rot=-12)]
    inner += [ellipse(40, 53, 15, 11, BELLY)]
    for s in (-1, 1):
        inner += [circle(40 + s * 30, 33, 4, FROG, FROG_LINE, FSW)]
    inner += [ellipse(31, 65.5, 6.5, 3, FROG_SHADE, FROG_LINE, FSW), ellipse(49, 65.5, 6.5, 3, FROG_SHADE, FROG_LINE, FSW)]
    inner += frog_eye(27, 21, 12, "spiral") + frog_eye(53, 21, 12, "spiral")
    # wobbly open mouth
    inner += [path("M31,42 Q34,38.5 37,42 Q40,45.5 43,42 Q46,38.5 49,42", stroke=FROG_LINE, sw=2.4)]
    b += group(inner, "rotate(-4 40 45) translate(0 -2)")
    # sweat drop and dizzy stars
    b += [path("M70,4 Q75,12 73,15 Q70,18 67,15 Q65,12 70,4 Z", fill="#a9e6ff", stroke="#1f6fb0", sw=1.8)]
    b += [ellipse(69, 12.5, 1.2, 2, WHITE)]
    b += [small_star(8, 9, 5.5, 10), small_star(40, 4.5, 4, -8), small_star(76, 30, 3.5, 20)]
    return svg(FW, FH, b, "frog missed: dizzy and scared, 0.8 x 0.7 world units")


# ---------------------------------------------------------------- Vevevod (90 x 60)

VW, VH = 90, 60
VCX, VCY, VR = 45, 33, 17
MOUNT_L, MOUNT_R = (VCX - 18, 31), (VCX + 18, 31)


def vevevod_body():
    b = defs(radial_gradient("glow", [(0, "#fff2a8", 1.0), (0.5, "#ffb347", 0.8), (1, "#ff8a3d", 0.0)]))
    # thruster glow and nozzle
    b += [ellipse(VCX, 54, 9, 5.5, "url(#glow)")]
    b += [path(f"M{VCX - 4},51 Q{VCX},{60} {VCX + 4},51 Z", fill="#ffd166")]
    b += [path(f"M{VCX - 7},45 L{VCX + 7},45 L{VCX + 5},51.5 L{VCX - 5},51.5 Z", fill=BOT_SHADE, stroke=BOT_LINE, sw=2.2)]
    # antenna
    b += [line(VCX, 17, VCX + 2, 7, BOT_LINE, 2.2)]
    b += [circle(VCX + 2, 5.5, 3.6, ANTENNA, BOT_LINE, 1.8)]
    # wing mounts (the wing sprites are drawn over these)
    b += [circle(*MOUNT_L, 5, BOT_SHADE, BOT_LINE, 2.2), circle(*MOUNT_R, 5, BOT_SHADE, BOT_LINE, 2.2)]
    # round body with a lower shade and a blue band
    b += [circle(VCX, VCY, VR, BOT)]
    chord_y = VCY + 5
    dx = math.sqrt(VR ** 2 - 5 ** 2)
    b += [path(f"M{f(VCX - dx)},{f(chord_y)} A{VR},{VR} 0 0 0 {f(VCX + dx)},{f(chord_y)} Z", fill=BOT_SHADE)]
    band_y = VCY + 8
    bdx = math.sqrt(VR ** 2 - 8 ** 2)
    bdx2 = math.sqrt(VR ** 2 - 11 ** 2)
    b += [path(f"M{f(VCX - bdx)},{f(band_y)} L{f(VCX + bdx)},{f(band_y)} L{f(VCX + bdx2)},{f(VCY + 11)} "
               f"L{f(VCX - bdx2)},{f(VCY + 11)} Z", fill=BOT_BAND)]
    b += [circle(VCX, VCY, VR, "none", BOT_LINE, 2.4)]
    b += [ellipse(VCX - 8, VCY - 10, 4.5, 2.4, WHITE, opacity=0.9, rot=-35)]
    # visor with two friendly eyes and a smile
    b += [rect(VCX - 12.5, VCY - 10, 25, 15, VISOR, BOT_LINE, 1.6, rx=7)]
    b += [ellipse(VCX - 5, VCY - 3, 3, 3.6, BOT_EYE), ellipse(VCX + 5, VCY - 3, 3, 3.6, BOT_EYE)]
    b += [circle(VCX - 6, VCY - 4.3, 1, WHITE), circle(VCX + 4, VCY - 4.3, 1, WHITE)]
    b += [path(f"M{VCX - 3},{VCY + 1.5} Q{VCX},{VCY + 3.5} {VCX + 3},{VCY + 1.5}", stroke=BOT_EYE, sw=1.4)]
    # rivets
    b += [circle(VCX - 10, VCY + 9.5, 1, WHITE), circle(VCX, VCY + 9.5, 1, WHITE), circle(VCX + 10, VCY + 9.5, 1, WHITE)]
    return svg(VW, VH, b, "Vevevod flying robot, body; wings are separate sprites over it; 0.9 x 0.6 world units")


def wing(mount, tip_dir_deg, length=15.0, width=6.5):
    """One wing: an ellipse leaving the mount in the given direction."""
    a = math.radians(tip_dir_deg)
    cx = mount[0] + math.cos(a) * (length - 2)
    cy = mount[1] + math.sin(a) * (length - 2)
    tip = (mount[0] + math.cos(a) * (2 * length - 4), mount[1] + math.sin(a) * (2 * length - 4))
    out = [ellipse(cx, cy, length, width, WING, WING_LINE, 2.0, opacity=0.9, rot=tip_dir_deg)]
    # veins
    out.append(line(mount[0], mount[1], tip[0] * 0.85 + mount[0] * 0.15, tip[1] * 0.85 + mount[1] * 0.15, WING_LINE, 1.2, opacity=0.8))
    n = (-math.sin(a), math.cos(a))
    mid = (mount[0] + math.cos(a) * length * 0.9, mount[1] + math.sin(a) * length * 0.9)
    out.append(line(mid[0], mid[1], mid[0] + math.cos(a) * 7 + n[0] * 3.5, mid[1] + math.sin(a) * 7 + n[1] * 3.5, WING_LINE, 1.0, opacity=0.7))
    out.append(line(mid[0], mid[1], mid[0] + math.cos(a) * 7 - n[0] * 3.5, mid[1] + math.sin(a) * 7 - n[1] * 3.5, WING_LINE, 1.0, opacity=0.7))
    out.append(ellipse(cx - math.cos(a) * 2 + n[0] * -2, cy - math.sin(a) * 2 + n[1] * -2, length * 0.45, width * 0.3, WHITE, opacity=0.7, rot=tip_dir_deg))
    out.append(circle(mount[0], mount[1], 3.2, BOT_BAND, BOT_LINE, 1.8))
    return out


def vevevod_wings(up):
    b = []
    if up:
        b += wing(MOUNT_L, -140) + wing(MOUNT_R, -40)
    else:
        b += wing(MOUNT_L, 150) + wing(MOUNT_R, 30)
    pose = "up" if up else "down"
    return svg(VW, VH, b, f"Vevevod wings {pose}; drawn over vevevod_body.svg at the same place; 0.9 x 0.6 world units")


def crosshair():
    c = 32
    b = []
    ticks = []
    for k in range(4):
        a = math.radians(k * 90)
        ticks.append((c + 21 * math.cos(a), c + 21 * math.sin(a), c + 27.5 * math.cos(a), c + 27.5 * math.sin(a)))
    # dark rim so the white ring reads on bright sky and on white cloud; colour modulation keeps it dark
    b += [circle(c, c, 17, "none", "#1b2a3a", 8, opacity=0.6)]
    b += [line(*t, "#1b2a3a", 8, opacity=0.6) for t in ticks]
    b += [circle(c, c, 3.2, "none", "#1b2a3a", 3.5, opacity=0.6)]
    b += [circle(c, c, 17, "none", WHITE, 4.5)]
    b += [line(*t, WHITE, 4.5) for t in ticks]
    b += [circle(c, c, 3.2, WHITE)]
    return svg(64, 64, b, "crosshair, white for tinting, 0.64 x 0.64 world units")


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


SPRITES = {
    "frog_idle.svg": frog_idle,
    "frog_jump.svg": frog_jump,
    "frog_fall.svg": frog_fall,
    "frog_land.svg": frog_land,
    "frog_fail.svg": frog_fail,
    "vevevod_body.svg": vevevod_body,
    "vevevod_wing_up.svg": lambda: vevevod_wings(True),
    "vevevod_wing_down.svg": lambda: vevevod_wings(False),
    "crosshair.svg": crosshair,
    "platform_left_cap.svg": platform_left_cap,
    "platform_middle.svg": platform_middle,
    "platform_right_cap.svg": platform_right_cap,
    "platform_checkpoint.svg": platform_checkpoint,
    "side_border.svg": side_border,
    "poof.svg": poof,
    "smoke.svg": smoke,
    "spark.svg": spark,
    "explosion.svg": explosion,
    "bg_sky.svg": bg_sky,
    "bg_sky_wide.svg": bg_sky_wide,
    "bg_hills.svg": bg_hills,
    "title.svg": title,
    "play_button.svg": play_button,
    "win.svg": win,
    "fail.svg": fail,
    "panel.svg": panel,
    "new_game_button.svg": new_game_button,
    "next_level_button.svg": next_level_button,
    "white_pixel.svg": white_pixel,
    "test_card.svg": test_card,
    "hud_plate.svg": hud_plate,
    "notice_plate.svg": notice_plate,
    "bar_track.svg": bar_track,
    "bar_fill.svg": bar_fill,
    "bar_rim.svg": bar_rim,
    "bar_flash.svg": bar_flash,
    "tutorial_hand.svg": tutorial_hand,
    "tap_ring.svg": tap_ring,
    "level_complete.svg": level_complete,
    "confetti.svg": confetti,
    "star_particle.svg": star_particle,
    "level_burst.svg": level_burst,
    "bg_cloud.svg": bg_cloud,
    "bg_cloud_band.svg": bg_cloud_band,
    "bg_nebula_band.svg": bg_nebula_band,
    "bg_sun.svg": bg_sun,
    "bg_sunset_sun.svg": bg_sunset_sun,
    "bg_birds.svg": bg_birds,
    "bg_moon.svg": bg_moon,
    "bg_stars.svg": bg_stars,
    "bg_planet.svg": bg_planet,
    "bg_planet_small.svg": bg_planet_small,
    "bg_satellite.svg": bg_satellite,
    "extra_hard_jump.svg": extra_hard_jump,
}
SPRITES.update({f"praise_{i}.svg": (lambda i=i: praise(i)) for i in range(len(PRAISE))})


# ---------------------------------------------------------------- settings and privacy

SET_TOP = "#6cc8ff"
SET_BOTTOM = "#2f8fe0"
SET_LINE = "#1d4f86"
SET_SHADOW = "#1d4f86"


def settings_round(icon, comment, size=170.0, top=SET_TOP, bottom=SET_BOTTOM):
    """A blue round button with a white icon (drawn on a 170 x 170 grid)."""
    b = round_button(size, "sbtn", top, bottom, SET_LINE, group(icon, f"scale({f(size / 170.0)})"))
    return svg(size, size, b, comment)


def gear_icon():
    cx, cy = 85.0, 83.0
    teeth = []
    for i in range(8):
        a = i * 45.0
        teeth += group([rect(cx - 11, cy - 50, 22, 24, WHITE, rx=5)], f"rotate({f(a)} {f(cx)} {f(cy)})")
    return teeth + [circle(cx, cy, 35, WHITE), circle(cx, cy, 14, SET_BOTTOM)]


def speaker_icon():
    return [polygon([(40, 68), (60, 68), (86, 46), (86, 120), (60, 98), (40, 98)], WHITE, WHITE, 8)]


def sound_on():
    waves = [path("M 100 64 Q 112 83 100 102", stroke=WHITE, sw=9),
             path("M 114 52 Q 134 83 114 114", stroke=WHITE, sw=9)]
    return settings_round(speaker_icon() + waves, "sound on button, 170 x 170 canvas pixels")


def sound_off():
    cross = [line(102, 66, 130, 100, RED, 11), line(130, 66, 102, 100, RED, 11)]
    return settings_round(speaker_icon() + cross, "sound off button, 170 x 170 canvas pixels", top="#b9c7d6", bottom="#7f93a8")


def phone_icon():
    return [rect(62, 40, 46, 86, WHITE, rx=9), rect(69, 50, 32, 60, SET_BOTTOM, rx=3), circle(85, 117, 4, SET_BOTTOM)]


def vibration_on():
    buzz = [polyline([(50, 60), (42, 70), (50, 80), (42, 90), (50, 100)], WHITE, 7),
            polyline([(120, 60), (128, 70), (120, 80), (128, 90), (120, 100)], WHITE, 7)]
    return settings_round(phone_icon() + buzz, "haptics on button, 170 x 170 canvas pixels")


def vibration_off():
    slash = [line(46, 44, 124, 122, RED, 11)]
    return settings_round(phone_icon() + slash, "haptics off button, 170 x 170 canvas pixels", top="#b9c7d6", bottom="#7f93a8")


def privacy_button():
    shield = [path("M 85 38 L 122 52 Q 122 104 85 128 Q 48 104 48 52 Z", WHITE, WHITE, 6),
              polyline([(68, 84), (81, 97), (104, 70)], SET_BOTTOM, 10)]
    return settings_round(shield, "privacy button: a shield, 170 x 170 canvas pixels")


def settings_button():
    return settings_round(gear_icon(), "settings button: a gear, 170 x 170 canvas pixels")


def settings_tray():
    w, h = 210.0, 640.0
    b = [rect(6, 18, w - 12, h - 24, "#000000", rx=60, opacity=0.18),
         rect(6, 6, w - 12, h - 24, "#eaf6ff", SET_LINE, 8, rx=60),
         rect(22, 22, w - 44, h - 56, "none", "#bfe2ff", 5, rx=46)]
    return svg(w, h, b, "settings tray behind the three buttons, 210 x 640 canvas pixels")


def popup_panel():
    w, h = 860.0, 1000.0
    b = [rect(10, 26, w - 20, h - 36, "#000000", rx=56, opacity=0.22),
         rect(10, 10, w - 20, h - 36, "#f4faff", SET_LINE, 12, rx=56),
         rect(36, 36, w - 72, h - 88, "none", "#bfe2ff", 6, rx=38)]
    return svg(w, h, b, "pop-up panel, 860 x 1000 canvas pixels")


def back_button():
    arrow = [polyline([(96, 52), (62, 85), (96, 118)], WHITE, 18), line(66, 85, 118, 85, WHITE, 18)]
    return settings_round(arrow, "back button: an arrow to the left, 170 x 170 canvas pixels")


def pill_button():
    w, h = 620.0, 140.0
    b = defs(linear_gradient("pill", [(0, SET_TOP), (1, SET_BOTTOM)]))
    b += [rect(8, 20, w - 16, h - 26, SET_LINE, rx=(h - 26) / 2),
          rect(8, 8, w - 16, h - 26, "url(#pill)", SET_LINE, 6, rx=(h - 26) / 2),
          rect(40, 18, w - 80, 30, WHITE, rx=15, opacity=0.25)]
    return svg(w, h, b, "wide button for a text label, 620 x 140 canvas pixels")


SPRITES.update({
    "settings_button.svg": settings_button,
    "settings_tray.svg": settings_tray,
    "sound_on.svg": sound_on,
    "sound_off.svg": sound_off,
    "vibration_on.svg": vibration_on,
    "vibration_off.svg": vibration_off,
    "privacy_button.svg": privacy_button,
    "back_button.svg": back_button,
    "pill_button.svg": pill_button,
    "popup_panel.svg": popup_panel,
})


def red_alert():
    """A red glow along the screen's edges, clear in the middle; stretched over the whole canvas."""
    w, h = 108.0, 192.0
    b = defs(radial_gradient("alert", [(0, "#ff1a1a", 0.0), (0.6, "#ff1a1a", 0.0), (0.85, "#e00000", 0.5),
                                       (1, "#b00000", 0.9)]))
    b += [rect(0, 0, w, h, "url(#alert)")]
    return svg(w, h, b, "red alert glow, drawn stretched over the 1080 x 1920 canvas")


SPRITES.update({"red_alert.svg": red_alert})


PNG_SPRITES = {f"bg_{level}_{k}.png": (lambda level=level, k=k: bg_gradient(level, k))
               for level in BG_LEVELS for k in range(4)}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT_DIR
    os.makedirs(out, exist_ok=True)
    for name, make in SPRITES.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as fh:
            fh.write(make())
    for name, make in PNG_SPRITES.items():
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(make())
    print(f"wrote {len(SPRITES) + len(PNG_SPRITES)} sprites to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
