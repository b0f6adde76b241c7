"""The backdrop: a column of background stacks, 35 units high, that changes mood up the climb.

Four background levels (day, sunset, dusk, space), four stacks each. The score counts the landings
of one level load, so the levels start at scores that a level of 5 to 15 reaches. A new level shows
only once the climb passes the stack in view (about 4 landings later), so they are 5 landings
apart: each is seen before the next replaces the stacks above. The day level is the sky the game
began with; it replaces the sky that used to hang behind the camera.
"""
from make_game_scene import comp, find, obj, sprite

STACK_W, STACK_H = 7.6, 35.0
LEVELS = [  # name, from score, band tint, band sprite
    ("day", 0, "#ffffff", "sprites/bg_cloud_band.svg"),
    ("sunset", 3, "#ffd9c8", "sprites/bg_cloud_band.svg"),
    ("dusk", 8, "#a08cdc", "sprites/bg_cloud_band.svg"),
    ("space", 13, "#ffffff", "sprites/bg_nebula_band.svg"),
]
CLOUD_TINT = {"day": "#ffffff", "sunset": "#ffd6c4", "dusk": "#9c88d8"}
SIZES = {"bg_sun": [5.2, 5.2], "bg_sunset_sun": [6.0, 6.0], "bg_cloud": [2.0, 0.93], "bg_birds": [2.2, 1.0],
         "bg_moon": [2.4, 2.4], "bg_planet": [3.2, 2.6], "bg_planet_small": [1.2, 1.2], "bg_satellite": [1.6, 0.9]}
# Pictures of each stack: sprite, x, height above the stack's bottom, scale.
DECOR = {
    "day": [[("bg_sun", 1.9, 19.8, 1.0), ("bg_cloud", -2.1, 18.4, 1.0), ("bg_cloud", 1.5, 12.9, 1.1), ("bg_cloud", -1.4, 8.4, 1.0),
             ("bg_cloud", 2.1, 4.8, 0.9), ("bg_cloud", -2.4, 27.0, 0.9), ("bg_cloud", 1.3, 31.5, 0.8)],
            [("bg_cloud", -1.8, 6.0, 1.0), ("bg_cloud", 2.0, 13.0, 0.8), ("bg_cloud", -2.2, 21.0, 1.1), ("bg_cloud", 1.6, 28.5, 0.9)],
            [("bg_cloud", 1.9, 5.5, 0.9), ("bg_cloud", -1.9, 14.0, 1.0), ("bg_birds", 1.4, 20.0, 1.0), ("bg_cloud", 2.2, 27.0, 0.8)],
            [("bg_cloud", -2.0, 7.0, 1.0), ("bg_cloud", 1.8, 16.0, 1.1), ("bg_cloud", -1.5, 25.0, 0.9), ("bg_cloud", 2.3, 31.0, 0.8)]],
    "sunset": [[("bg_sunset_sun", -1.4, 14.0, 1.0), ("bg_cloud", 1.9, 9.0, 1.1), ("bg_birds", 1.6, 20.5, 1.0),
                ("bg_cloud", -2.2, 26.0, 0.9)],
               [("bg_cloud", 2.0, 6.0, 1.0), ("bg_birds", -1.8, 13.0, 0.8), ("bg_cloud", -1.6, 21.0, 1.2), ("bg_cloud", 1.8, 29.0, 0.9)],
               [("bg_cloud", -2.1, 8.0, 1.0), ("bg_cloud", 1.7, 17.0, 0.9), ("bg_birds", 1.2, 25.0, 1.1)],
               [("bg_cloud", 1.9, 6.5, 1.0), ("bg_cloud", -1.9, 15.5, 1.1), ("bg_cloud", 1.4, 26.0, 0.8)]],
    "dusk": [[("bg_cloud", -2.0, 8.0, 1.0), ("bg_moon", 1.8, 18.0, 1.0), ("bg_cloud", 1.6, 27.0, 0.9)],
             [("bg_cloud", 2.0, 7.0, 0.9), ("bg_cloud", -1.7, 19.0, 1.1)],
             [("bg_cloud", -2.1, 10.0, 0.9), ("bg_cloud", 1.9, 24.0, 0.8)],
             [("bg_cloud", 1.8, 9.0, 1.0), ("bg_cloud", -1.9, 22.0, 0.9)]],
    "space": [[("bg_planet", -1.7, 19.0, 1.0), ("bg_planet_small", 2.3, 9.0, 1.0)],
              [("bg_satellite", 1.7, 12.0, 1.0), ("bg_planet_small", -2.2, 26.0, 0.7)],
              [("bg_planet", 1.9, 15.0, 0.7), ("bg_satellite", -1.8, 28.0, 0.8)],
              [("bg_planet_small", -2.0, 10.0, 1.3), ("bg_planet", 2.0, 27.0, 0.8)]],
}
STARS = {"dusk": 0.45, "space": 1.0}


def stack(level, k, band_tint, band_sprite):
    children = [obj("Sky", position=[0, STACK_H / 2], components=[
        sprite("sprites/bg_%s_%d.png" % (level, k), -100, [STACK_W, STACK_H + 0.02])])]
    if level in STARS:
        children.append(obj("Stars", position=[0, STACK_H / 2], components=[
            sprite("sprites/bg_stars.svg", -99, [STACK_W, STACK_H], Mode="Tiled", Color=[1, 1, 1, STARS[level]])]))
    for i, (name, x, y, scale) in enumerate(DECOR[level][k]):
        w, h = SIZES[name]
        tint = CLOUD_TINT.get(level, "#ffffff") if name == "bg_cloud" else "#ffffff"
        children.append(obj("%s%d" % (name[3:].title().replace("_", ""), i), position=[x, y], components=[
            sprite("sprites/%s.svg" % name, -98, [w * scale, h * scale], Color=tint)]))
    # Over the top of the stack below: hides the join when a new level starts above an older one.
    children.append(obj("Band", position=[0, 0], components=[sprite(band_sprite, -96, [8.2, 2.4], Color=band_tint)]))
    return obj("Bg%s%d" % (level.title(), k), layer="bg", components=[
        comp("BoxCollider2D", Size=[STACK_W, STACK_H], Offset=[0, STACK_H / 2], IsTrigger=True)], children=children)


def add(scene):
    camera = find(scene, "Camera")
    camera["children"] = [c for c in camera.get("children", []) if c["name"] != "Sky"]
    if not camera["children"]:
        del camera["children"]
    camera["components"].append(comp("CurrBgFinder", IsDebug=False))
    # The stacks are only ray-cast targets: nothing collides with them.
    physics = scene.setdefault("physics", {})
    physics.setdefault("ignoreLayerCollisions", []).append(["bg", "*"])

    levels = []
    for name, min_score, tint, band in LEVELS:
        names = []
        for k in range(4):
            scene["templates"].append(stack(name, k, tint, band))
            names.append("$Bg%s%d" % (name.title(), k))
        levels.append(obj(name.title(), components=[comp("LevelBgStacks", MinScore=min_score, BgStacks=names)]))
    scene["objects"].append(obj("Backdrop", components=[comp("BgStacker", TestLevelBg=None)], children=levels))
