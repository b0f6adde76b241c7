"""The settings entry at the top right: a gear that opens a tray with the sound, haptics and privacy buttons.

The entry slides off to the right when play starts and back with the game-over screen; the tray unfolds
downwards from under the gear.
"""
from make_game_scene import obj, comp, ui, find

OFF_RIGHT = 360          # canvas units the entry moves out to the right
BUTTON = 150             # canvas units of a tray button
TRAY_W, TRAY_H = 210, 640


def add(scene):
    entry_states = {
        "Shown": {"entry": True, "tracks": [{"property": "position", "keys": [[0, [0, 0]]]}]},
        "Out": {"length": 0.3, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.3, [OFF_RIGHT, 0]]]}]},
        "In": {"length": 0.35, "tracks": [{"property": "position", "keys": [[0, [OFF_RIGHT, 0]], [0.25, [-16, 0]], [0.35, [0, 0]]]}]},
        "*": {"on": {"out": "Out", "in": "In"}},
    }
    tray = {"path": "Tray", "property": "scale"}
    fade = {"path": "Tray", "property": "alpha"}
    gear = {"path": "Toggle", "property": "rotation"}
    panel_states = {
        "Closed": {"entry": True, "tracks": [dict(tray, keys=[[0, [1, 0]]]), dict(fade, keys=[[0, 0]])]},
        "Open": {"length": 0.28, "tracks": [dict(tray, keys=[[0, [1, 0]], [0.2, [1, 1.05]], [0.28, [1, 1]]]),
                                            dict(fade, keys=[[0, 0], [0.14, 1]]),
                                            dict(gear, keys=[[0, 0], [0.28, -90]])]},
        "Close": {"length": 0.2, "tracks": [dict(tray, keys=[[0, [1, 1]], [0.2, [1, 0]]]),
                                            dict(fade, keys=[[0, 1], [0.2, 0]]),
                                            dict(gear, keys=[[0, -90], [0.2, 0]])]},
        "*": {"on": {"Open": "Open", "Close": "Close"}},
    }
    base = "Canvas/Settings/Panel"

    def tray_button(name, y, sprite, component, operation, **fields):
        return ui(name, size=[BUTTON, BUTTON], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, y], components=[
            comp("Image", Sprite=sprite),
            comp("settings." + component, **fields),
            comp("Button", OnClick=["%s/Tray/%s.settings.%s.%s" % (base, name, component, operation)])])

    settings = ui("Settings", stretch=True, size=[0, 0], components=[
        comp("Animator", UpdateMode="RealTime", States=entry_states),
        comp("SettingsToggler"),
        comp("PrivacyLoader")], children=[
        ui("Panel", size=[TRAY_W, TRAY_H + 120], anchor=[1, 1], pivot=[1, 1], position=[-36, -40], components=[
            comp("Animator", UpdateMode="RealTime", States=panel_states),
            comp("settings.SettingsAnimator")], children=[
            # The group first: the tray's "alpha" track drives the group, not the picture.
            ui("Tray", size=[TRAY_W, TRAY_H], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -90], components=[
                comp("CanvasGroup", Alpha=0.0),
                comp("Image", Sprite="sprites/settings_tray.svg")], children=[
                tray_button("Sound", -130, "sprites/sound_on.svg", "SettingsAudio", "ChangeSoundSettings",
                            On="sprites/sound_on.svg", Off="sprites/sound_off.svg"),
                tray_button("Vibrations", -295, "sprites/vibration_on.svg", "SettingsVibrations", "ChangeSettings",
                            On="sprites/vibration_on.svg", Off="sprites/vibration_off.svg"),
                tray_button("Privacy", -460, "sprites/privacy_button.svg", "SettingsPrivacy", "LoadPrivacyScene"),
            ]),
            ui("Toggle", size=[170, 170], anchor=[0.5, 1], pivot=[0.5, 0.5], position=[0, -85], components=[
                comp("Image", Sprite="sprites/settings_button.svg"),
                comp("Button", OnClick=[base + ".settings.SettingsAnimator.OpenOrClose"])]),
        ]),
    ])
    find(scene, "Canvas")["children"].append(settings)
