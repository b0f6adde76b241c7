#!/usr/bin/env python3
"""Writes assets/scenes/game.json, the game scene, from the layout below.

World units: the camera shows 7.2 x 12.8 (orthographic size 6.4); sprites are drawn at 100 px per unit.
UI units: a 1080 x 1920 canvas, origin at its centre, y up.
Run: python3 tools/make_game_scene.py (--check: only compare with the committed files, as the tests do)

Each file tools/scene_parts/NN_name.py adds one feature's objects: its add(scene) is called in the order of
the file names, after the base layout, so a feature never has to edit another's lines.
"""
import importlib.util
import json
import os
import sys

BASE_WIDTH = 3.276102          # platform width at ratio 1
PLATFORM_H = 0.5
CAP_W = 0.3
VIEW_W, VIEW_H = 7.2, 12.8
BORDER_X = 3.6                  # centres of the side borders; inner faces at +-3.4
GROUND_TOP = -3.2
FROG_W, FROG_H = 0.7, 0.6
GROUND_SCALE = 5.6 / BASE_WIDTH
FROG_START_Y = GROUND_TOP + FROG_H / 2 + 0.02
# The camera rests this far above the frog: room below for the explosion of a miss, above for the top of
# the Vevevod's sweep, which reaches nearly to the top wall, 10 units above the frog.
CAMERA_ABOVE_FROG = 4.0
RUN_OVER_H = 2.0
RUN_OVER_TOP = 1.6            # above the view's bottom edge, clear of the frog standing 2 units above it


def obj(name, components=(), children=(), **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def sprite(path, order, size=None, **kw):
    c = comp("SpriteRenderer", Sprite=path, SortingOrder=order)
    if size:
        c["Size"] = size
    c.update(kw)
    return c


def burst(sprite_path, count, life, speed, color="#ffffff", size=0.35, end=0.1, gravity=0.0, order=30,
          destroy=False, play=True, spread=360.0, direction=90.0):
    return comp("ParticleEffect", Sprite=sprite_path, Count=count, Lifetime=life, MinSpeed=speed[0],
                MaxSpeed=speed[1], StartColor=color, StartSize=size, EndSize=end, Gravity=gravity,
                SortingOrder=order, DestroyWhenDone=destroy, PlayOnEnable=play, Spread=spread,
                Direction=direction)


def platform(name, prefix, look_order=0, scale=None, position=None, last_look=False):
    """A platform: body, solid box, clean-up, landing animation, look, stop area, poof."""
    p = prefix
    half = BASE_WIDTH / 2 - CAP_W / 2
    root = obj(
        name,
        components=[
            comp("Rigidbody2D", Type="Kinematic", Interpolate=True),
            comp("BoxCollider2D", Size=[BASE_WIDTH, PLATFORM_H], Friction=1.0, Bounce=0.0),
            comp("PlatformDestroyer", Poof=p + "/Poof"),
            comp("Animator", States={
                "Idle": {"entry": True, "tracks": []},
                "Land": {"next": "Idle", "length": 0.3, "tracks": [
                    {"path": "Look", "property": "position", "keys": [[0, [0, 0]], [0.08, [0, -0.09]], [0.3, [0, 0]]]}]},
                "*": {"on": {"land_normal": "Land"}}}),
            comp("PlatformLandAnimator"),
            comp("LastPlatformSpriteFixer", LeftCap=p + "/Look/LeftCap", RightCap=p + "/Look/RightCap",
                 Platform=p + "/Look/Middle", Checkpoint=p + "/Look/Checkpoint", Poof=p + "/Poof"),
        ],
        children=[
            obj("Look", children=[
                obj("Middle", components=[sprite("sprites/platform_middle.svg", look_order,
                                                 [BASE_WIDTH - 0.2, PLATFORM_H])]),
                obj("LeftCap", position=[-half, 0], components=[
                    sprite("sprites/platform_left_cap.svg", look_order + 1, [CAP_W, PLATFORM_H]),
                    comp("PlatformCapScaleFixer")]),
                obj("RightCap", position=[half, 0], components=[
                    sprite("sprites/platform_right_cap.svg", look_order + 1, [CAP_W, PLATFORM_H]),
                    comp("PlatformCapScaleFixer")]),
                obj("Checkpoint", position=[0, 0.35], components=[
                    sprite("sprites/platform_checkpoint.svg", look_order + 2, [BASE_WIDTH, 1.2], enabled=last_look)]),
            ]),
            obj("StopArea", position=[0, 0.75], components=[
                comp("BoxCollider2D", Size=[BASE_WIDTH, 1.0], IsTrigger=True),
                comp("PlatformStopTrigger")]),
            obj("Poof", active=False, components=[
                burst("sprites/poof.svg", 14, 0.5, [1.0, 2.6], color="#ffffffff", size=0.45, order=40, play=True,
                      destroy=True)]),
        ])
    if scale:
        root["scale"] = scale
    if position:
        root["position"] = position
    return root


def ui(name, size=None, anchor=None, pivot=None, stretch=False, position=None, components=(), children=(), **kw):
    rt = comp("RectTransform")
    if size:
        rt["Size"] = size
    if anchor:
        rt["Anchor"] = anchor
    if pivot:
        rt["Pivot"] = pivot
    if stretch:
        rt["Stretch"] = True
    o = obj(name, components=[rt] + list(components), children=children, **kw)
    if position:
        o["position"] = position
    return o


def frog():
    frames = {k: "sprites/frog_%s.svg" % k for k in ("idle", "jump", "fall", "land", "fail")}

    def state(frame, length=0.0, nxt=None, scale=None):
        tracks = [{"path": "Figure", "property": "sprite", "keys": [[0, frames[frame]]]}]
        if scale:
            tracks.append({"path": "Figure", "property": "scale", "keys": scale})
        s = {"tracks": tracks}
        if length:
            s["length"] = length
        if nxt:
            s["next"] = nxt
        return s

    return obj(
        "Frog", position=[0, FROG_START_Y],
        components=[
            comp("Rigidbody2D", Type="Dynamic", Mass=1.0, FreezeRotation=True, Interpolate=True),
            comp("BoxCollider2D", Size=[FROG_W, FROG_H], Friction=1.0, Bounce=0.0),
            comp("PathMover"),
            comp("FrogMover", JumpSmoothTime=0.12, ExtraForce=1.5),
            comp("FrogLandDetector"),
            comp("FrogDestroyer", ExplosionTemplate="$Explosion", ExplodeDeltaY=0.3),
            comp("Animator", States={
                "Idle": dict(state("idle"), entry=True),
                "Jump": state("jump"),
                "Fall": state("fall"),
                "Land": state("land", 0.25, "Idle", [[0, [1.15, 0.8]], [0.25, [1, 1]]]),
                "Fail": state("fail"),
                "*": {"on": {"jump": "Jump", "fall": "Fall", "land": "Land", "fail": "Fail"}}}),
            comp("FrogAnimator"),
        ],
        children=[obj("Figure", position=[0, 0.04], components=[sprite("sprites/frog_idle.svg", 50, [0.8, 0.7])])])


def vevevod():
    # One animator for hover and wing beats (six per hover), so one switch of its clock moves the whole figure.
    beats = [[i / 12, "sprites/vevevod_wing_%s.svg" % ("down" if i % 2 else "up")] for i in range(13)]
    wings = {"path": "Wings", "property": "sprite", "keys": beats}
    hover = {"property": "position", "keys": [[0, [0, 0.45]], [0.5, [0, 0.52]], [1.0, [0, 0.45]]]}
    return obj(
        "Vevevod", position=[0, 0],
        components=[
            comp("Rigidbody2D", Type="Kinematic", Interpolate=True),
            comp("PathMover"),
            comp("VevevodMover", Frog="Frog", Speed=2.4, MinT=0.25),
            comp("VevevodToggler", Vevevod="Vevevod/Figure", Effect="Vevevod/Effect"),
        ],
        children=[
            obj("Figure", position=[0, 0.45], components=[
                sprite("sprites/vevevod_body.svg", 60, [0.9, 0.6]),
                comp("Animator", States={"Fly": {"entry": True, "loop": True, "length": 1.0, "tracks": [hover, wings]}})],
                children=[obj("Wings", components=[sprite("sprites/vevevod_wing_up.svg", 61, [0.9, 0.6])])]),
            obj("Crosshair", components=[sprite("sprites/crosshair.svg", 65, [0.5, 0.5], Color=[1, 1, 1, 0]),
                                         comp("CrosshairColor")]),
            obj("Effect", active=False, components=[
                burst("sprites/spark.svg", 10, 0.35, [0.8, 1.8], color="#fff6a0ff", size=0.12, end=0.02, order=62)]),
        ])


def scene():
    objects = [
        # BounceTime 0: the settling move comes in the landing's own frame, before any tap can start the
        # next jump; a later one would pull the camera back under that jump.
        obj("Camera", position=[0, FROG_START_Y + CAMERA_ABOVE_FROG, -10], components=[
            comp("Camera", OrthographicSize=VIEW_H / 2, BackgroundColor=[0.55, 0.8, 0.95, 1]),
            comp("CameraMover", Gap=-CAMERA_ABOVE_FROG, BounceTime=0.0, BounceAmount=-0.15)],
            children=[obj("Sky", position=[0, 0, 10], components=[sprite("sprites/bg_sky.svg", -100, [VIEW_W + 0.2, VIEW_H + 0.2])])]),
        obj("Game", components=[
            comp("LevelTracker", TestLevel=0),
            comp("LastPlatformAssigner", GroundPlatform="Ground"),
            comp("PlatformMoveAssigner", MinHorizontalMoveSize=0.55, IsOffForTest=False),
            comp("ScoreTracker"),
            comp("io.tavlo.GameCounter", GameCounterKey="GamesPlayed", IsDebug=False),
            comp("TouchGesture", ShowTouches=False),
            comp("Force60Fps")]),
        obj("StartMenuFlag", components=[comp("io.tavlo.startmenu.StartMenuDidShow")]),
        platform("Ground", "Ground", scale=[GROUND_SCALE, 1.0], position=[0, GROUND_TOP - PLATFORM_H / 2]),
        frog(),
        vevevod(),
        obj("Probe", components=[comp("Rigidbody2D", Type="Kinematic"), comp("PathMover"), comp("PlatformPositioner", Frog="Frog")]),
        obj("Platforms", components=[comp("PlatformCreator", PlatformTemplate="$Platform", Frog="Frog", RatioDropRate=0.12,
                                          CreatePoof="$CreatePoof", IsTestWide=False)]),
        obj("PathLine", components=[comp("LineRenderer", Width=0.05, Color=[1, 1, 1, 0.75], SortingOrder=45),
                                    comp("PathLine", Frog="Frog", Fly="Vevevod", ShowDelay=0.3)]),
    ]
    for side, x in (("LeftBorder", -BORDER_X), ("RightBorder", BORDER_X)):
        objects.append(obj(side, position=[x, 20], components=[
            comp("Rigidbody2D", Type="Kinematic", Interpolate=True),
            comp("BoxCollider2D", Size=[0.4, 60]),
            comp("SideBorder"),
            comp("WallMover"),
            sprite("sprites/side_border.svg", 20, [0.4, 60], Mode="Tiled", FlipX=x > 0)]))
    # The aims end at the top wall: low enough that the top of the sweep and the platform placed under it
    # stay inside the view while the camera is still catching up after a quick jump.
    # It stops short of the side borders: an aim bent on a border face where the wall touched it would start
    # its second ray touching the wall, pass through it, and place a platform above it.
    objects.append(obj("TopWall", position=[0, GROUND_TOP + 9.5], components=[
        comp("Rigidbody2D", Type="Kinematic"), comp("BoxCollider2D", Size=[2 * (BORDER_X - 0.2 - 0.05), 0.4]),
        comp("WallMover")]))
    # The bottom wall keeps its starting y as its offset from the camera: the run-over area's top lies RUN_OVER_TOP
    # above the view's bottom edge, so a missing frog explodes where the player sees it, above the bottom HUD.
    objects.append(obj("BottomWall", position=[0, -VIEW_H / 2 + RUN_OVER_TOP - RUN_OVER_H / 2], components=[
        comp("Rigidbody2D", Type="Kinematic"), comp("BottomWallMover", FrogCamera="Camera")],
        children=[obj("RunOver", components=[comp("BoxCollider2D", Size=[2 * BORDER_X, RUN_OVER_H], IsTrigger=True),
                                             comp("RunOverTrigger")])]))
    objects.append(canvas())
    # Editor-only canvases: they remove themselves when the scene starts.
    objects.append(obj("SafeAreaCanvas", layer="UI", components=[comp("Canvas", SortingOrder=5), comp("SafeAreaCanvas")],
                       children=[ui("SafeAreaGuide", stretch=True, components=[comp("Image", Sprite="sprites/white_pixel.svg",
                                                                                   Color=[1, 0, 1, 0.2])])]))
    objects.append(obj("BannerTestCanvas", layer="UI", components=[comp("Canvas", SortingOrder=6), comp("tavlo.ads.BannerTestCanvas")],
                       children=[ui("BannerSlot", size=[1080, 170], anchor=[0.5, 0], pivot=[0.5, 0], components=[
                           comp("Image", Sprite="sprites/white_pixel.svg", Color=[0, 0, 0, 0.5])])]))
    templates = [
        platform("Platform", "$Platform"),
        obj("CreatePoof", components=[burst("sprites/poof.svg", 12, 0.45, [0.8, 2.2], size=0.4, destroy=True, order=41)]),
        obj("Smoke", components=[burst("sprites/smoke.svg", 8, 0.4, [0.4, 1.2], size=0.3, destroy=True, order=55,
                                       spread=160, direction=90)]),
        obj("Explosion", components=[comp("SpriteRenderer", Sprite="sprites/explosion.svg", SortingOrder=70, Size=[1.4, 1.4])],
            children=[obj("Sparks", components=[burst("sprites/spark.svg", 28, 0.9, [2.0, 5.0], color="#ffb030ff",
                                                      size=0.22, end=0.05, gravity=6.0, order=71, destroy=True)])]),
    ]
    result = {
        "scene": "game",
        "layers": {"bg": 8},
        "physics": {"gravity": [0, -9.81]},
        "objects": objects,
        "templates": templates,
    }
    add_parts(result)
    # Listeners hear a new aim in the order their objects come. The probe's placement runs the retry of a
    # rejected aim inside its own handler, so it must come last: anything after it would keep the rejected aim.
    probe = find(result, "Probe")
    result["objects"].remove(probe)
    result["objects"].append(probe)
    return result


def find(scene, path):
    """The object at a path from the root ("Canvas/GameOver"), searched in objects, then templates."""
    names = path.split("/")
    for group in (scene["objects"], scene["templates"]):
        found = [o for o in group if o["name"] == names[0]]
        for name in names[1:]:
            found = [c for o in found for c in o.get("children", []) if c["name"] == name]
        if found:
            return found[0]
    raise KeyError(path)


def add_parts(scene):
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scene_parts")
    if not os.path.isdir(folder):
        return
    sys.modules.setdefault("make_game_scene", sys.modules[__name__])
    for name in sorted(f for f in os.listdir(folder) if f.endswith(".py")):
        spec = importlib.util.spec_from_file_location("scene_parts." + name[:-3], os.path.join(folder, name))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.add(scene)


def canvas():
    menu_states = {
        "In": {"entry": True, "length": 0.35, "tracks": [
            {"property": "alpha", "keys": [[0, 0], [0.35, 1]]},
            {"path": "PlayButton", "property": "active", "keys": [[0, True]]},
            {"path": "PlayButton", "property": "scale", "keys": [[0, [0.6, 0.6]], [0.25, [1.08, 1.08]], [0.35, [1, 1]]]}]},
        "Out": {"length": 0.3, "tracks": [
            {"property": "alpha", "keys": [[0, 1], [0.3, 0]]},
            {"path": "PlayButton", "property": "active", "keys": [[0, False]]}]},
        "*": {"on": {"out": "Out", "skip": "Out"}},
    }
    panel_states = {"Enter": {"entry": True, "length": 0.45, "tracks": [
        {"property": "scale", "keys": [[0, [0.5, 0.5]], [0.3, [1.06, 1.06]], [0.45, [1, 1]]]}]}}
    return obj("Canvas", layer="UI", components=[comp("Canvas", SortingOrder=0)], children=[
        ui("StartMenu", stretch=True, components=[comp("CanvasGroup", Alpha=0.0),
                                                  comp("Animator", UpdateMode="RealTime", States=menu_states),
                                                  comp("io.tavlo.startmenu.StartMenu", RayCastBlocker="Canvas/StartMenu/Blocker",
                                                       MenuAnimator="Canvas/StartMenu")],
           children=[
               ui("Blocker", stretch=True, components=[comp("Image", Sprite="sprites/white_pixel.svg", Color=[0.05, 0.12, 0.2, 0.35])]),
               ui("Title", size=[1000, 460], anchor=[0.5, 1], pivot=[0.5, 1], position=[0, -230],
                  components=[comp("Image", Sprite="sprites/title.svg", RaycastTarget=False)],
                  children=[ui("Name", size=[640, 150], position=[0, -45], components=[
                      comp("Text", Text="frogclimb", FontSize=112, Bold=True, Color="#ffffff", Alignment="MiddleCenter",
                           RaycastTarget=False)])]),
               ui("PlayButton", size=[360, 360], position=[0, -120], active=False,
                  components=[comp("Image", Sprite="sprites/play_button.svg"),
                              comp("Button", OnClick=["Canvas/StartMenu.io.tavlo.startmenu.StartMenu.HideMenuAndPlay"])]),
               ui("Hint", size=[900, 120], position=[0, 175], components=[
                   comp("Text", Text="Tap to jump", FontSize=64, Bold=True, Color="#ffffff", Alignment="MiddleCenter",
                        RaycastTarget=False)]),
           ]),
        ui("GameOver", stretch=True, components=[
            comp("CanvasGroup", Alpha=0.0, Interactable=False, BlocksRaycasts=False),
            comp("GameOverUi", FailShowDelay=1.2, WinShowDelay=1.4, WinSprite="sprites/win.svg", FailSprite="sprites/fail.svg",
                 TargetImage="Canvas/GameOver/Panel/Picture")],
           children=[
               ui("Shade", stretch=True, components=[comp("Image", Sprite="sprites/white_pixel.svg", Color=[0.05, 0.1, 0.18, 0.45])]),
               ui("Panel", size=[900, 1100], position=[0, 40], components=[
                   comp("Image", Sprite="sprites/panel.svg"),
                   comp("Animator", enabled=False, States=panel_states),
                   comp("GameOverAnimator")],
                  children=[
                      ui("Picture", size=[600, 600], position=[0, 130], components=[comp("Image", Sprite="sprites/fail.svg", PreserveAspect=True)]),
                      ui("NewGameBtn", size=[300, 300], position=[0, -330], components=[
                          comp("Image", Sprite="sprites/new_game_button.svg"),
                          comp("NewGameBtn"),
                          comp("Button", OnClick=["Canvas/GameOver/Panel/NewGameBtn.NewGameBtn.ReloadScene"])]),
                  ]),
           ]),
    ])


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = os.path.join(root, "assets", "scenes", "game.json")
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import scene_format
    doc = scene()
    # The ground is the platform template where it stands; the template and the backdrops in files of their own.
    platform_t = find(doc, "Platform")
    ground = find(doc, "Ground")
    expected = json.loads(json.dumps(platform_t).replace('"$Platform/', '"Ground/'))
    expected.update(name="Ground", position=ground["position"], scale=ground["scale"])
    if expected == ground:
        doc["objects"][doc["objects"].index(ground)] = {"name": "Ground", "copy": "$Platform",
                                                        "position": ground["position"], "scale": ground["scale"]}
    else:
        print("the ground differs from the platform template; written out in full", file=sys.stderr)
    pieces = {"Platform": "pieces/platform.json"}
    backdrops = [t for t in doc["templates"] if t["name"].startswith("Bg")]
    templates = []
    for t in doc["templates"]:
        if t["name"] in pieces:
            scene_format.write(os.path.join(os.path.dirname(path), pieces[t["name"]]), t)
            templates.append({"include": pieces[t["name"]]})
        elif t is backdrops[0]:
            scene_format.write(os.path.join(os.path.dirname(path), "pieces/backdrops.json"), backdrops)
            templates.append({"include": "pieces/backdrops.json"})
        elif t not in backdrops:
            templates.append(t)
    doc["templates"] = templates
    scene_format.write(path, doc)
    sys.exit(scene_format.finish(sys.argv))
