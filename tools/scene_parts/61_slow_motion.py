"""Slow motion and the dramatic jump, with the red alert over the play field."""
from make_game_scene import comp, find, obj, ui


def add(scene):
    scene["objects"].append(obj("SlowMotion", components=[
        comp("tavlo.slowmo.SlowMoToggler", IgnoreAudio=False, IsLog=False),
        comp("DramaticJumpToggler", IsTest=False, SlowMoTime=1.2, CrosshairColor="Vevevod/Crosshair")]))
    # Over the play field, under the HUD and the menus.
    alert = ui("RedAlert", stretch=True, components=[
        comp("Image", Sprite="sprites/red_alert.svg", Color=[1, 1, 1, 0.0], RaycastTarget=False),
        comp("RedAlert", Rate=7.0, MaxAlpha=0.55)])
    find(scene, "Canvas")["children"].insert(0, alert)
