"""Praise pop-ups and the extra-hard-jump notice, low on the screen.

They rise from just above the progress bar, below the platform the frog stands on, so the next
platform (always higher up) stays in sight. The level-complete picture is five times the praise box,
grown upward from its bottom edge; its art keeps to its top part, above the frog.
"""
from make_game_scene import comp, find, ui

PRAISE_COUNT = 6
BASE_Y = 170  # canvas units from the bottom edge to the bottom of the pictures


def add(scene):
    base = [0, BASE_Y]
    praise_states = {
        "Idle": {"entry": True, "tracks": [{"property": "alpha", "keys": [[0, 0.0]]}]},
        "Show": {"length": 1.3, "next": "Idle", "tracks": [
            {"property": "alpha", "keys": [[0, 0.0], [0.1, 1.0], [1.0, 1.0], [1.3, 0.0]]},
            {"property": "position", "keys": [[0, [0, BASE_Y - 40]], [0.14, [0, BASE_Y + 16]], [0.26, [0, BASE_Y]],
                                              [1.3, [0, BASE_Y + 10]]]},
            {"property": "rotation", "keys": [[0, -10.0], [0.14, 4.0], [0.26, 0.0]]}]},
        "*": {"on": {"show": "Show"}},
    }
    notice_states = {
        "Idle": {"entry": True, "tracks": [{"property": "alpha", "keys": [[0, 0.0]]}]},
        "Show": {"length": 1.6, "next": "Idle", "tracks": [
            {"property": "alpha", "keys": [[0, 0.0], [0.08, 1.0], [1.3, 1.0], [1.6, 0.0]]},
            {"property": "scale", "keys": [[0, [0.4, 0.4]], [0.15, [1.15, 1.15]], [0.3, [1, 1]], [1.6, [1.04, 1.04]]]},
            {"property": "rotation", "keys": [[0, 0.0], [0.15, -4.0], [0.3, 2.0], [0.45, 0.0]]}]},
        "*": {"on": {"show": "Show"}},
    }
    praise = ui("Praise", size=[300, 200], anchor=[0.5, 0], pivot=[0.5, 0], position=base, components=[
        comp("Image", Sprite="sprites/praise_0.svg", Color=[1, 1, 1, 0], RaycastTarget=False),
        comp("Animator", States=praise_states),
        comp("SuperlativeShower", LevelComplete="sprites/level_complete.svg",
             Superlatives=["sprites/praise_%d.svg" % i for i in range(PRAISE_COUNT)], TestShow=False),
    ])
    # Slow motion runs while it shows: it plays on real time so that it reads at its normal pace.
    notice = ui("ExtraHardJump", size=[448, 210], anchor=[0.5, 0], pivot=[0.5, 0], position=base, components=[
        comp("Image", Sprite="sprites/extra_hard_jump.svg", Color=[1, 1, 1, 0], RaycastTarget=False),
        comp("Animator", UpdateMode="RealTime", States=notice_states),
        comp("ExtraHardJumpShower"),
    ])
    children = find(scene, "Canvas")["children"]
    at = next(i for i, c in enumerate(children) if c["name"] == "Hud") + 1
    children[at:at] = [praise, notice]
