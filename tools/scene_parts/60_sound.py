"""Music and sound effects.

The music object goes first in the scene, so its first frame (the start-menu piece) runs before the
start menu's: when the menu is skipped, its hide then switches to the normal piece in the same frame.
"""
from make_game_scene import comp, find, obj, ui


def source(clip, volume=1.0, loop=False):
    return comp("AudioSource", Clip=clip, Volume=volume, Loop=loop)


def sound(name, clip, player, volume=0.9):
    return obj(name, components=[source(clip, volume), comp(player)])


def add(scene):
    music = obj("Music", components=[
        source(None, 0.55, loop=True),
        comp("MusicSelector", _normal="audio/music_play.ogg", _dramatic="audio/music_drama.ogg",
             _startMenu="audio/music_menu.ogg"),
        comp("MusicTrigger")])
    scene["objects"].insert(0, music)
    landing = obj("Landing", components=[
        source("audio/land_0.ogg", 0.8),
        comp("LandingSounds", Sounds=["audio/land_%d.ogg" % i for i in range(5)])])
    scene["objects"].append(obj("Sounds", children=[
        sound("Jump", "audio/jump.ogg", "JumpSound", 0.7),
        sound("Chomp", "audio/chomp.ogg", "ChompSound", 0.8),
        sound("Contact", "audio/contact.ogg", "ContactSound", 0.8),
        landing,
        sound("Boom", "audio/boom.ogg", "BoomSound", 1.0),
        sound("LevelComplete", "audio/level_complete.ogg", "LevelCompleteSound", 0.9),
        sound("ButtonTap", "audio/button_tap.ogg", "ButtonTapSound", 0.8),
    ]))
