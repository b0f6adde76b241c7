"""Settings, privacy and the red alert glow (canvas pixels)."""

from sprites.kit import RED, WHITE, circle, defs, f, group, line, linear_gradient, path, polygon, polyline, radial_gradient, rect, svg
from sprites.ui import round_button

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


def red_alert():
    """A red glow along the screen's edges, clear in the middle; stretched over the whole canvas."""
    w, h = 108.0, 192.0
    b = defs(radial_gradient("alert", [(0, "#ff1a1a", 0.0), (0.6, "#ff1a1a", 0.0), (0.85, "#e00000", 0.5),
                                       (1, "#b00000", 0.9)]))
    b += [rect(0, 0, w, h, "url(#alert)")]
    return svg(w, h, b, "red alert glow, drawn stretched over the 1080 x 1920 canvas")
