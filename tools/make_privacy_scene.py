#!/usr/bin/env python3
"""Writes assets/scenes/privacy.json, the privacy scene: what the game keeps, and the way back to the game.

World units and the UI canvas as in the game scene (make_game_scene.py): the camera shows 7.2 x 12.8 world
units, the canvas is 1080 x 1920 units with its origin at the centre, y up.
Leaving fades a loading view in for one second: a curtain over the page (a UI group) and, below it, a frog
on a platform drawn by the loading camera (sprites on the "loading" layer), then the game scene loads.
Run: python3 tools/make_privacy_scene.py
"""
import json
import os
import sys

from make_game_scene import VIEW_H, VIEW_W, comp, obj, sprite, ui

LOADING_LAYER = 9
SKY = [0.55, 0.8, 0.95, 1]
INK = "#4a3520"
SET_INK = "#1d3f66"
RIGHTS_URL = "https://commission.europa.eu/law/law-topic/data-protection_en"
LIBRARIES_URL = "https://www.libsdl.org/"

PAGE_TEXT = (
    "frogclimb keeps four numbers on this device, in its own settings file: the level you have reached, "
    "how many games you have played, and whether you switched sound or haptics off.\n\n"
    "It sends nothing anywhere. There is no account, no advertising, no analytics and no network "
    "connection: what you do in the game stays on this device.\n\n"
    "Uninstalling the game or deleting its data folder removes everything it kept.")

DETAILS_TEXT = (
    "Kept in settings.json:\n\n"
    "LevelKey: the level you play next\n"
    "GamesPlayed: games started so far\n"
    "SoundOffKey: 1 when sound is off\n"
    "VibrationsOffKey: 1 when haptics are off\n\n"
    "Nothing else is written, and nothing is read from or sent to the internet.")


def text(content, size, color="#ffffff", bold=False, align="MiddleCenter"):
    return comp("Text", Text=content, FontSize=size, Bold=bold, Color=color, Alignment=align, RaycastTarget=False)


def pill(name, y, label, call, argument=None):
    listener = {"call": call, "argument": argument} if argument is not None else call
    return ui(name, size=[700, 140], position=[0, y], components=[
        comp("Image", Sprite="sprites/pill_button.svg"), comp("Button", OnClick=[listener])], children=[
        ui("Label", size=[640, 100], position=[0, 6], components=[text(label, 44, bold=True)])])


def page():
    return obj("Canvas", layer="UI", components=[comp("Canvas", SortingOrder=0)], children=[
        ui("Back", size=[150, 150], anchor=[0, 1], pivot=[0, 1], position=[40, -50], components=[
            comp("Image", Sprite="sprites/back_button.svg"),
            comp("Button", OnClick=["Leave.loading.PrivacyLoadingHandler.LoadMainScene"])]),
        ui("Title", size=[700, 150], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -50], components=[
            text("Privacy", 96, bold=True)]),
        ui("Card", size=[980, 1290], position=[0, 85], components=[comp("Image", Sprite="sprites/panel.svg")], children=[
            ui("Heading", size=[860, 110], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -60], components=[
                text("What frogclimb keeps", 60, INK, bold=True)]),
            ui("Body", size=[840, 680], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -185], components=[
                text(PAGE_TEXT, 42, INK, align="UpperLeft")]),
            pill("Details", -330, "What is stored, exactly", "Canvas/Popup.PrivacyPopUp.Show"),
            pill("Rights", -490, "Your data rights (EU)", "Links.OpenUrl.OpenURL", RIGHTS_URL),
        ]),
        ui("Popup", stretch=True, size=[0, 0], components=[
            comp("CanvasGroup", Alpha=0.0, Interactable=False, BlocksRaycasts=False),
            comp("PrivacyPopUp")], children=[
            ui("Shade", stretch=True, size=[0, 0], components=[
                comp("Image", Sprite="sprites/white_pixel.svg", Color=[0.05, 0.1, 0.18, 0.7])]),
            ui("Panel", size=[860, 1000], position=[0, 0], components=[comp("Image", Sprite="sprites/popup_panel.svg")], children=[
                ui("Heading", size=[760, 100], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -60], components=[
                    text("Stored on this device", 54, SET_INK, bold=True)]),
                ui("Details", size=[760, 520], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -175], components=[
                    text(DETAILS_TEXT, 36, SET_INK, align="UpperLeft")]),
                pill("Libraries", -220, "Made with SDL", "Links.OpenUrl.OpenURL", LIBRARIES_URL),
                pill("Close", -380, "OK", "Canvas/Popup.PrivacyPopUp.Hide"),
            ]),
        ]),
    ])


def loading_view():
    """The curtain over the page, a UI group that starts invisible."""
    return obj("LoadingCanvas", layer="UI", components=[comp("Canvas", SortingOrder=10)], children=[
        ui("Curtain", size=[1080, 1600], anchor=[0.5, 1], pivot=[0.5, 1], components=[
            comp("CanvasGroup", BlocksRaycasts=False),
            comp("loading.FadeInBeforeLoad"),
            comp("Image", Sprite="sprites/white_pixel.svg", Color=SKY)], children=[
            ui("Caption", size=[900, 160], position=[0, -80], components=[text("Loading\u2026", 84, bold=True)]),
            ui("Hint", size=[900, 100], position=[0, -200], components=[text("Back to the climb", 48)]),
        ]),
    ])


def scene():
    main_mask = -1 & ~(1 << LOADING_LAYER)
    objects = [
        obj("Camera", position=[0, 0, -10], components=[
            comp("Camera", OrthographicSize=VIEW_H / 2, BackgroundColor=SKY, CullingMask=main_mask)], children=[
            obj("Sky", position=[0, 0, 10], components=[sprite("sprites/bg_sky.svg", -100, [VIEW_W + 0.2, VIEW_H + 0.2])]),
            obj("Hills", position=[0, -VIEW_H / 2 + 2.0, 10], components=[sprite("sprites/bg_hills.svg", -90, [VIEW_W + 0.2, 4.0])]),
        ]),
        # Draws only the loading layer, over the page's world and under its canvases.
        obj("LoadingCamera", position=[0, 0, -10], components=[
            comp("Camera", enabled=False, OrthographicSize=VIEW_H / 2, Depth=1, Clear="Nothing",
                 CullingMask=1 << LOADING_LAYER)]),
        obj("LoadingFrog", layer="loading", position=[0, -5.0], components=[comp("loading.FadeInBeforeLoad")], children=[
            obj("Platform", layer="loading", position=[0, -0.62], components=[
                sprite("sprites/platform_middle.svg", 10, [2.4, 0.5])]),
            obj("Frog", layer="loading", components=[sprite("sprites/frog_idle.svg", 11, [0.8, 0.7])]),
        ]),
        obj("Leave", components=[
            comp("loading.PrivacyLoadingHandler", MainSceneName="game", LoadingCamera="LoadingCamera",
                 LevelFadeIn="Leave"),
            comp("loading.LevelFadeInBeforeLoad"),
            comp("loading.SceneLoader"),
            comp("AndroidBackButtonPrivacy", LoadingHandler="Leave")]),
        obj("Links", components=[comp("OpenUrl")]),
        page(),
        loading_view(),
    ]
    return {"scene": "privacy", "layers": {"loading": LOADING_LAYER}, "objects": objects}


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = os.path.join(root, "assets", "scenes", "privacy.json")
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import scene_format
    scene_format.write(path, scene())
    sys.exit(scene_format.finish(sys.argv))
