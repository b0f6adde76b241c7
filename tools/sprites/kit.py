"""The palette and the SVG helpers every sprite is drawn with."""

import math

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
