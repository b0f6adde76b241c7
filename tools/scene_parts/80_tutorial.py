"""Level 1's lessons: the written hint and the freeze with the hand.

Both sit in the lower part of the screen, beside and below the frog, above the level plate and progress
bar along the bottom edge: the next platform, the aim and the crosshair are always above the frog, and
the lessons must not hide them.

The hand is also the control that ends the freeze: a full-screen, see-through button, so the player's
tap anywhere reaches it. It and the Vevevod figure animate in real time, since time stands still then.
"""
from make_game_scene import comp, find, ui


def hint():
    line = dict(FontSize=50, Bold=True, Color="#ffffff", Alignment="MiddleCenter", RaycastTarget=False)
    return ui("TextTutorial", size=[0, 0], stretch=True, components=[comp("TextTutorialToggler", ShowDelay=0.6)], children=[
        ui("Instruction", size=[1080, 185], anchor=[0.5, 0], pivot=[0.5, 0], position=[0, 150], children=[
            ui("Backing", size=[0, 0], stretch=True, components=[
                comp("Image", Sprite="sprites/white_pixel.svg", Color=[0.05, 0.12, 0.2, 0.45], RaycastTarget=False)]),
            ui("Line", size=[980, 120], position=[0, 30], components=[
                comp("Text", Text="Tap when the crosshair is over the next platform", **line)]),
            ui("Wait", size=[980, 50], position=[0, -62], components=[
                comp("Text", Text="Wait for it...", **dict(line, FontSize=42, Color="#fff6a0")),
                comp("DestoryBeforeFreeze")]),
        ]),
    ])


def hand():
    press = {"Press": {"entry": True, "loop": True, "length": 1.0, "tracks": [
        {"path": "Pointer", "property": "scale", "keys": [[0, [1, 1]], [0.35, [1, 1]], [0.5, [0.88, 0.88]], [0.7, [1, 1]]]},
        {"path": "Ring", "property": "scale", "keys": [[0, [0.3, 0.3]], [0.5, [0.3, 0.3]], [1.0, [1.4, 1.4]]]},
        {"path": "Ring", "property": "alpha", "keys": [[0, 0], [0.5, 0.9], [1.0, 0]]},
        {"path": "Label", "property": "scale", "keys": [[0, [1, 1]], [0.5, [1.08, 1.08]], [1.0, [1, 1]]]},
        {"path": "LabelShadow", "property": "scale", "keys": [[0, [1, 1]], [0.5, [1.08, 1.08]], [1.0, [1, 1]]]}]}}
    return ui("FreezeTutorial", size=[0, 0], stretch=True, components=[
        comp("FreezeTutorial", Hand="Canvas/FreezeTutorial/Hand", VeveVod="Vevevod/Figure")], children=[
        ui("Hand", size=[0, 0], stretch=True, active=False, components=[
            comp("Image", Sprite="sprites/white_pixel.svg", Color=[1, 1, 1, 0]),
            comp("Button", OnClick=["Canvas/FreezeTutorial.FreezeTutorial.UnFreeze"]),
            comp("Animator", UpdateMode="RealTime", States=press)], children=[
            ui("Ring", size=[130, 130], position=[250, -390], components=[
                comp("Image", Sprite="sprites/tap_ring.svg", Color=[1, 1, 1, 0], RaycastTarget=False)]),
            ui("Pointer", size=[192, 240], pivot=[0.4375, 0.953], position=[250, -390], components=[
                comp("Image", Sprite="sprites/tutorial_hand.svg", RaycastTarget=False)]),
            ui("LabelShadow", size=[420, 110], position=[-286, -406], components=[
                comp("Text", Text="Tap now!", FontSize=80, Bold=True, Color=[0.05, 0.15, 0.25, 0.55],
                     Alignment="MiddleCenter", RaycastTarget=False)]),
            ui("Label", size=[420, 110], position=[-290, -400], components=[
                comp("Text", Text="Tap now!", FontSize=80, Bold=True, Color="#ffffff", Alignment="MiddleCenter",
                     RaycastTarget=False)]),
        ]),
    ])


def add(scene):
    find(scene, "Canvas")["children"] += [hint(), hand()]
