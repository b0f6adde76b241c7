"""The game-over panel's control reads as "next level" after a win and "try again" after a fail."""
from make_game_scene import comp, find, ui


def add(scene):
    panel = find(scene, "Canvas/GameOver/Panel")
    find(scene, "Canvas/GameOver/Panel/Picture")["position"] = [0, 160]
    button = find(scene, "Canvas/GameOver/Panel/NewGameBtn")
    button["position"] = [0, -285]
    button["components"].append(comp("GameOverBtnArt", WinSprite="sprites/next_level_button.svg",
                                     FailSprite="sprites/new_game_button.svg",
                                     TargetImage="Canvas/GameOver/Panel/NewGameBtn",
                                     Caption="Canvas/GameOver/Panel/NewGameCaption",
                                     WinCaption="next level", FailCaption="try again"))
    panel["children"].append(ui("NewGameCaption", size=[800, 90], position=[0, -475], components=[
        comp("Text", Text="try again", FontSize=64, Bold=True, Color="#3a7d2c", Alignment="MiddleCenter",
             RaycastTarget=False)]))
