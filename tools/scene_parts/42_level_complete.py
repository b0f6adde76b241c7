"""The celebration placed at the last platform's height two seconds after a level is won.

The win panel covers the middle of the view by then: the glow sits behind the platform below the
panel, the confetti shoots up the sides and the fireworks burst above the panel.
"""
from make_game_scene import burst, comp, obj, sprite

CONFETTI = ["#ffc93cff", "#ff6fa8ff", "#3fc7ffff", "#8ee05aff", "#b58cffff"]
FIREWORKS = [([-2.2, 8.0], 0.3, "#ffd93cff"), ([2.0, 8.8], 0.8, "#ff6fa8ff"), ([0.0, 8.4], 1.3, "#5cf4ffff"),
             ([-1.0, 9.2], 1.8, "#8ee05aff")]


def confetti(side, x, direction):
    bursts = []
    for i, colour in enumerate(CONFETTI):
        b = burst("sprites/confetti.svg", 13, 2.6, [7.0, 11.0], color=colour, size=0.2, end=0.16, gravity=7.0,
                  order=80 + i, spread=30, direction=direction)
        b.update(Drag=0.6, MaxSpin=540.0, Delay=0.05 * i, LifetimeSpread=0.35)
        bursts.append(obj("%s%d" % (side, i), components=[b]))
    return obj(side, position=[x, 0.4], children=bursts)


def firework(i, pos, delay, colour):
    stars = burst("sprites/star_particle.svg", 24, 1.4, [2.2, 3.6], color=colour, size=0.32, end=0.06, gravity=1.2,
                  order=85)
    stars.update(Delay=delay, Drag=1.2, MaxSpin=360.0, LifetimeSpread=0.25)
    sparks = burst("sprites/spark.svg", 18, 0.9, [0.6, 1.6], color="#fffbe0ff", size=0.2, end=0.02, order=86)
    sparks.update(Delay=delay)
    return obj("Firework%d" % i, position=pos, components=[stars, sparks])


def add(scene):
    glow_states = {"Glow": {"entry": True, "length": 3.2, "tracks": [
        {"property": "scale", "keys": [[0, [0.2, 0.2]], [0.35, [1.3, 1.3]], [0.6, [1.1, 1.1]], [3.2, [1.25, 1.25]]]},
        {"property": "rotation", "keys": [[0, 0.0], [3.2, 45.0]]},
        {"property": "alpha", "keys": [[0, 0.0], [0.2, 1.0], [2.5, 1.0], [3.2, 0.0]]}]}}
    fx = obj("LevelCompleteFx", children=[
        obj("Glow", position=[0, 0.9], components=[sprite("sprites/level_burst.svg", -5, [4.0, 4.0]),
                                                   comp("Animator", States=glow_states)]),
        confetti("ConfettiLeft", -3.0, 70.0),
        confetti("ConfettiRight", 3.0, 110.0),
    ] + [firework(i, p, d, c) for i, (p, d, c) in enumerate(FIREWORKS)])
    scene["templates"].append(fx)
    # At the origin, as the platforms' parent is: the saved height means the same in both.
    scene["objects"].append(obj("LevelEffects", components=[comp("LevelCompleteEffects", LastPlatformEffects="$LevelCompleteFx")]))
