"""The puff of smoke where the frog touches a platform."""
from make_game_scene import obj, comp


def add(scene):
    # At the origin, so that a copy made as its child sits where the frog touched.
    scene["objects"].append(obj("ContactSmoke", components=[comp("ContactSmokeEffect", Smoke="$Smoke")]))
