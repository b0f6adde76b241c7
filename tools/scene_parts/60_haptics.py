"""Haptic taps: the vibrator and the events that ask it for taps."""
from make_game_scene import obj, comp


def add(scene):
    scene["objects"].append(obj("Haptics", components=[comp("Vibrator"), comp("VibratorTrigger")]))
