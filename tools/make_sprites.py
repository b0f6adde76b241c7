#!/usr/bin/env python3
"""Writes the game's SVG sprites into assets/sprites/.

Python 3 standard library only.  Run from anywhere:

    python3 tools/make_sprites.py [OUTPUT_DIR]

The art is flat cartoon: bright fills, one darker outline colour per object,
a lighter highlight band and a darker shade band.  Every file keeps to the
SVG subset that SDL2_image's rasteriser (nanosvg) draws: path, rect, circle,
ellipse, line, polyline, polygon, linear and radial gradients, fill, stroke,
opacity and transforms.  No <text>, <style>, <use>, filters, masks or clips.
World sprites are drawn at 100 pixels per world unit; UI sprites in pixels of
the 1080 x 1920 canvas.  The viewBox always equals the pixel size.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # the sprites package beside this file

from sprites.characters import crosshair, frog_fail, frog_fall, frog_idle, frog_jump, frog_land, vevevod_body, vevevod_wings
from sprites.platforms import platform_checkpoint, platform_left_cap, platform_middle, platform_right_cap, side_border
from sprites.effects import confetti, explosion, level_burst, poof, smoke, spark, star_particle
from sprites.backdrops import BG_LEVELS, bg_birds, bg_cloud, bg_cloud_band, bg_gradient, bg_hills, bg_moon, bg_nebula_band, bg_planet, bg_planet_small, bg_satellite, bg_sky, bg_sky_wide, bg_stars, bg_sun, bg_sunset_sun
from sprites.ui import bar_fill, bar_flash, bar_rim, bar_track, fail, hud_plate, new_game_button, next_level_button, notice_plate, panel, play_button, tap_ring, test_card, title, tutorial_hand, white_pixel, win
from sprites.lettering import PRAISE, extra_hard_jump, level_complete, praise
from sprites.settings import back_button, pill_button, popup_panel, privacy_button, red_alert, settings_button, settings_tray, sound_off, sound_on, vibration_off, vibration_on

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

SPRITES = {
    "frog_idle.svg": frog_idle,
    "frog_jump.svg": frog_jump,
    "frog_fall.svg": frog_fall,
    "frog_land.svg": frog_land,
    "frog_fail.svg": frog_fail,
    "vevevod_body.svg": vevevod_body,
    "vevevod_wing_up.svg": lambda: vevevod_wings(True),
    "vevevod_wing_down.svg": lambda: vevevod_wings(False),
    "crosshair.svg": crosshair,
    "platform_left_cap.svg": platform_left_cap,
    "platform_middle.svg": platform_middle,
    "platform_right_cap.svg": platform_right_cap,
    "platform_checkpoint.svg": platform_checkpoint,
    "side_border.svg": side_border,
    "poof.svg": poof,
    "smoke.svg": smoke,
    "spark.svg": spark,
    "explosion.svg": explosion,
    "bg_sky.svg": bg_sky,
    "bg_sky_wide.svg": bg_sky_wide,
    "bg_hills.svg": bg_hills,
    "title.svg": title,
    "play_button.svg": play_button,
    "win.svg": win,
    "fail.svg": fail,
    "panel.svg": panel,
    "new_game_button.svg": new_game_button,
    "next_level_button.svg": next_level_button,
    "white_pixel.svg": white_pixel,
    "test_card.svg": test_card,
    "hud_plate.svg": hud_plate,
    "notice_plate.svg": notice_plate,
    "bar_track.svg": bar_track,
    "bar_fill.svg": bar_fill,
    "bar_rim.svg": bar_rim,
    "bar_flash.svg": bar_flash,
    "tutorial_hand.svg": tutorial_hand,
    "tap_ring.svg": tap_ring,
    "level_complete.svg": level_complete,
    "confetti.svg": confetti,
    "star_particle.svg": star_particle,
    "level_burst.svg": level_burst,
    "bg_cloud.svg": bg_cloud,
    "bg_cloud_band.svg": bg_cloud_band,
    "bg_nebula_band.svg": bg_nebula_band,
    "bg_sun.svg": bg_sun,
    "bg_sunset_sun.svg": bg_sunset_sun,
    "bg_birds.svg": bg_birds,
    "bg_moon.svg": bg_moon,
    "bg_stars.svg": bg_stars,
    "bg_planet.svg": bg_planet,
    "bg_planet_small.svg": bg_planet_small,
    "bg_satellite.svg": bg_satellite,
    "extra_hard_jump.svg": extra_hard_jump,
}
SPRITES.update({f"praise_{i}.svg": (lambda i=i: praise(i)) for i in range(len(PRAISE))})


SPRITES.update({
    "settings_button.svg": settings_button,
    "settings_tray.svg": settings_tray,
    "sound_on.svg": sound_on,
    "sound_off.svg": sound_off,
    "vibration_on.svg": vibration_on,
    "vibration_off.svg": vibration_off,
    "privacy_button.svg": privacy_button,
    "back_button.svg": back_button,
    "pill_button.svg": pill_button,
    "popup_panel.svg": popup_panel,
})

SPRITES.update({"red_alert.svg": red_alert})


PNG_SPRITES = {f"bg_{level}_{k}.png": (lambda level=level, k=k: bg_gradient(level, k))
               for level in BG_LEVELS for k in range(4)}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT_DIR
    os.makedirs(out, exist_ok=True)
    for name, make in SPRITES.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as fh:
            fh.write(make())
    for name, make in PNG_SPRITES.items():
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(make())
    print(f"wrote {len(SPRITES) + len(PNG_SPRITES)} sprites to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
