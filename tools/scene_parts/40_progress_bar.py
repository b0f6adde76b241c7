"""The level plate with its caption and the progress bar, along the bottom edge of the screen.

The bottom edge is clear of the Vevevod's sweep (every aim rises from the frog) and of the start menu.
In the bar's own units the fill's right end travels from -458.5 (empty) to -34.4 (full): the window of
the rim spans exactly that, and the plate to its left hides the fill while it waits there.
"""
from make_game_scene import comp, find, ui

WINDOW_MID = (-458.5 + -34.4) / 2   # bar units: centre of the fill's travel
PLATE_MID = -680.0                  # the plate spans -910 .. -450, over the waiting fill
BAR_X = 460.7                       # centres the plate and the rim on the canvas


def add(scene):
    bar = "Canvas/Hud/ProgressBar/"
    flash_states = {"Flash": {"entry": True, "length": 0.6, "tracks": [
        {"property": "alpha", "keys": [[0, 0.0], [0.1, 0.9], [0.6, 0.0]]},
        {"property": "scale", "keys": [[0, [0.8, 0.7]], [0.6, [1.1, 1.2]]]}]}}
    hud = ui("Hud", size=[1000, 100], anchor=[0.5, 0], pivot=[0.5, 0], position=[0, 36], children=[
        ui("ProgressBar", size=[10, 10], position=[BAR_X, 0], components=[
            comp("tavlo.progressbar.ProgressBar", Color="#8ee05a"),
            comp("LevelProgressBarMover", ResetEffect=bar + "Flash"),
            comp("ProgressBarToggler", Images=[bar + "Track", bar + "Fill", bar + "Flash", bar + "Rim"]),
        ], children=[
            ui("Track", size=[440, 60], position=[WINDOW_MID, 0], components=[
                comp("Image", Sprite="sprites/bar_track.svg", RaycastTarget=False)]),
            ui("Fill", size=[424.1, 44], pivot=[1, 0.5], position=[-458.5, 0], components=[
                comp("Image", Sprite="sprites/bar_fill.svg", RaycastTarget=False),
                comp("tavlo.progressbar.ProgressBarFill")]),
            ui("Flash", size=[480, 110], position=[WINDOW_MID, 0], components=[
                comp("Image", Sprite="sprites/bar_flash.svg", Color=[1, 1, 1, 0], RaycastTarget=False),
                comp("Animator", States=flash_states)]),
            ui("Plate", size=[460, 92], position=[PLATE_MID, 0], components=[
                comp("Image", Sprite="sprites/hud_plate.svg", RaycastTarget=False)], children=[
                ui("Caption", size=[420, 80], position=[0, 4], components=[
                    comp("Text", Text="LEVEL 1", FontSize=54, Bold=True, Color="#ffffff", Alignment="MiddleCenter",
                         RaycastTarget=False),
                    comp("StartLevelText")])]),
            ui("Rim", size=[470, 92], position=[WINDOW_MID, 0], components=[
                comp("Image", Sprite="sprites/bar_rim.svg", RaycastTarget=False)]),
        ]),
    ])
    # First among the canvas's children: the menus and the game-over panel draw over it.
    find(scene, "Canvas")["children"].insert(0, hud)
