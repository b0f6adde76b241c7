"""The frog (80 x 70) and the Vevevod (90 x 60) with its crosshair."""

import math

from sprites.kit import ANTENNA, BELLY, BOT, BOT_BAND, BOT_EYE, BOT_LINE, BOT_SHADE, CHEEK, EYE_WHITE, FROG, FROG_LIGHT, FROG_LINE, FROG_SHADE, GOLD, GOLD_LINE, MOUTH, PUPIL, VISOR, WHITE, WING, WING_LINE, circle, defs, ellipse, f, group, line, outlined_limb, path, polygon, polyline, radial_gradient, rect, star_points, svg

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
