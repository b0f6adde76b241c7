"""On screens that are not 9:16 the bars beside or above the view show the sky: the camera draws the
backdrop's layer on into them, and each background stack's sky goes on to both sides, mirrored so
that it joins without a seam (wide enough for a 16:9 landscape window)."""
from make_game_scene import find, obj

BG_LAYER = 8


def add(scene):
    camera = find(scene, "Camera")
    camera["components"][0]["LetterboxMask"] = 1 << BG_LAYER
    assert scene["layers"]["bg"] == BG_LAYER
    for stack in scene["templates"]:
        if stack.get("layer") != "bg":
            continue
        children = stack.get("children", [])
        for child in children:
            child["layer"] = "bg"
        sky = next((c for c in children if c["name"] == "Sky"), None)
        if sky is None:
            continue
        look = next(c for c in sky["components"] if c["type"] == "SpriteRenderer")
        width = look["Size"][0]
        for name, side in (("SkyLeft", -1), ("SkyRight", 1)):
            mirrored = dict(look, FlipX=True)
            # A little overlap: copies that only touch can leave a pixel of gap between them.
            children.insert(children.index(sky) + 1, obj(name, layer="bg", position=[side * (width - 0.02), sky["position"][1]],
                                                         components=[mirrored]))
        for child in children:
            if child["name"] in ("Stars", "Band"):
                look = next(c for c in child["components"] if c["type"] == "SpriteRenderer")
                look["Size"] = [look["Size"][0] * 3, look["Size"][1]]
