#!/usr/bin/env python3
"""Writes the game's music and sound effects to assets/audio/ as mono OGG Vorbis files.

Everything is synthesised here from a fixed seed, so the files are the same on every run.
Music pieces are whole bars long and every note that rings past the end is mixed back onto the
start, so each piece loops without a seam. Effects start and end at silence.
Needs oggenc (Debian's vorbis-tools). Run: python3 tools/make_audio.py
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2.0 * math.pi


def hz(note):
    """Frequency of a MIDI note number."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Track:
    """A buffer of float samples; a looping track wraps every write around its end."""

    def __init__(self, seconds=None, frames=None, loop=False):
        self.n = frames if frames is not None else int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples):
        n = self.n
        s = self.s
        for i, v in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            s[j] += v


def envelope(length, attack, release, decay=0.0):
    """Attack and release ramps in seconds, with an exponential decay per second in between."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(length):
        e = math.exp(-decay * i / RATE) if decay else 1.0
        if i < a:
            e *= i / a
        if i > length - r:
            e *= max(0.0, (length - i) / r)
        out.append(e)
    return out


def tone(freq, seconds, amp, harmonics=((1, 1.0),), attack=0.005, release=0.05, decay=0.0, vibrato=0.0, slide=0.0):
    """A note of summed sine harmonics; slide bends the pitch by that many octaves over the note."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (2.0 ** (slide * i / n)) * (1.0 + vibrato * math.sin(TAU * 5.0 * t))
        phase += TAU * f / RATE
        v = 0.0
        for k, w in harmonics:
            v += w * math.sin(k * phase)
        out[i] = amp * env[i] * v
    return out


def noise(seconds, amp, rng, attack=0.001, release=0.02, decay=0.0, lowpass=0.5):
    """Filtered white noise; lowpass 0..1, smaller is darker."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        y += lowpass * (rng.uniform(-1.0, 1.0) - y)
        out[i] = amp * env[i] * y
    return out


def rumble(seconds, amp, rng, attack=0.001, release=0.02, decay=0.0, cutoff=0.05):
    """White noise through three one-pole low-passes (cutoff 0..1 of each pole, smaller is darker),
    brought back to about unit level: a deep roar rather than a hiss."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    out = [0.0] * n
    a = b = c = 0.0
    gain = 1.0 / math.sqrt(cutoff / 2.0) ** 1.5
    for i in range(n):
        a += cutoff * (rng.uniform(-1.0, 1.0) - a)
        b += cutoff * (a - b)
        c += cutoff * (b - c)
        out[i] = amp * env[i] * c * gain
    return out


def thump(seconds, amp):
    """A sine that falls from 120 Hz to a 36 Hz sub-bass and dies away: the body of a boom."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 36.0 + 84.0 * math.exp(-t * 9.0)
        phase += TAU * f / RATE
        e = math.exp(-t * 3.2) * min(1.0, i / 60.0) * min(1.0, (n - i) / 4000.0)
        out.append(amp * e * math.sin(phase))
    return out


def kick(amp):
    n = int(0.22 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 45.0 + 110.0 * math.exp(-t * 30.0)
        phase += TAU * f / RATE
        e = math.exp(-t * 14.0) * min(1.0, i / 40.0) * min(1.0, (n - i) / 200.0)
        out.append(amp * e * math.sin(phase))
    return out


SOFT = ((1, 1.0), (2, 0.25), (3, 0.08))
BRIGHT = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))
BASS = ((1, 1.0), (2, 0.45), (3, 0.2))
BELL = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))


def piece(bpm, bars, chords, rng, melody_scale, style):
    """A loop of whole bars: pads, bass, an arpeggio or melody and drums, by style."""
    beat = int(round(RATE * 60.0 / bpm))
    track = Track(frames=beat * 4 * bars, loop=True)
    sec_beat = beat / RATE
    for bar in range(bars):
        root, kind = chords[bar % len(chords)]
        third = 3 if kind == "m" else 4
        chord = [root, root + third, root + 7]
        start = bar * 4 * beat
        # Pad: the chord held over the bar, soft attack, released into the next.
        for note in chord:
            track.add(start, tone(hz(note + 12), sec_beat * 4.4, 0.05 if style != "drama" else 0.04, SOFT,
                                  attack=0.3, release=0.6, vibrato=0.002))
        # Bass.
        steps = 8 if style == "drama" else (4 if style == "play" else 2)
        for k in range(steps):
            length = sec_beat * 4 / steps
            note = root - 12 if (style != "drama" or k % 4 != 3) else root - 5
            track.add(start + int(k * 4 * beat / steps),
                      tone(hz(note), length * 0.95, 0.16 if style == "drama" else 0.14, BASS, attack=0.01,
                           release=0.05, decay=2.5))
        # Arpeggio (menu) or melody (play, drama).
        if style == "menu":
            pattern = [0, 1, 2, 1, 0, 2, 1, 2]
            for k, p in enumerate(pattern):
                track.add(start + k * beat // 2, tone(hz(chord[p] + 24), sec_beat * 0.9, 0.05, BELL, attack=0.004,
                                                      release=0.2, decay=4.0))
        else:
            per_bar = 8 if style == "drama" else 6
            for k in range(per_bar):
                if rng.random() < (0.2 if style == "play" else 0.1):
                    continue
                note = rng.choice(melody_scale) + 72
                length = sec_beat * 4 / per_bar
                track.add(start + int(k * 4 * beat / per_bar),
                          tone(hz(note), length * 0.9, 0.06, BRIGHT, attack=0.006, release=0.06, decay=3.0))
        # Drums.
        if style != "menu":
            for k in range(4):
                if style == "drama" or k % 2 == 0:
                    track.add(start + k * beat, kick(0.35))
                if k % 2 == 1:
                    track.add(start + k * beat, noise(0.16, 0.14, rng, release=0.1, decay=18.0, lowpass=0.6))
            hats = 8 if style == "play" else 16
            for k in range(hats):
                track.add(start + k * 4 * beat // hats, noise(0.04, 0.05, rng, release=0.03, decay=60.0, lowpass=0.9))
    return track


def effect(parts, seconds):
    t = Track(seconds)
    for start, samples in parts:
        t.add(int(start * RATE), samples)
    return t


def effects(rng):
    out = {}
    out["jump"] = effect([(0, tone(330, 0.2, 0.35, SOFT, attack=0.004, release=0.06, slide=1.4))], 0.22)
    out["chomp"] = effect([(0, tone(200, 0.07, 0.35, BRIGHT, attack=0.003, release=0.02, slide=-0.6)),
                           (0.08, tone(170, 0.08, 0.35, BRIGHT, attack=0.003, release=0.03, slide=-0.7))], 0.18)
    out["contact"] = effect([(0, tone(140, 0.14, 0.45, ((1, 1.0),), attack=0.002, release=0.05, decay=20.0, slide=-1.0)),
                             (0, noise(0.08, 0.18, rng, release=0.05, decay=40.0, lowpass=0.3))], 0.16)
    # The landing clips climb a major scale towards the level's last platform.
    for i, note in enumerate([72, 74, 76, 79, 84]):
        out["land_%d" % i] = effect([(0, tone(hz(note), 0.45, 0.3, BELL, attack=0.003, release=0.15, decay=6.0)),
                                     (0, tone(hz(note + 12), 0.3, 0.08, SOFT, attack=0.003, release=0.1, decay=9.0))], 0.48)
    # A boom sits low: a falling sub-bass thump over a dark rumble, a short crack for its onset
    # (from a random source of its own, so the clips made after it stay as they were).
    out["boom"] = effect([(0, thump(1.3, 0.75)),
                          (0, rumble(1.3, 0.5, rng, attack=0.004, release=0.5, decay=2.2, cutoff=0.025)),
                          (0, noise(0.05, 0.12, random.Random(7), release=0.04, decay=60.0, lowpass=0.25))], 1.35)
    fanfare = [(0.0, 72), (0.12, 76), (0.24, 79), (0.36, 84)]
    parts = [(t, tone(hz(n), 0.9 - t, 0.18, BRIGHT, attack=0.005, release=0.3, decay=2.5)) for t, n in fanfare]
    parts += [(0.36, tone(hz(n), 0.9, 0.08, SOFT, attack=0.01, release=0.4, decay=2.0)) for n in (72, 76, 79)]
    out["level_complete"] = effect(parts, 1.3)
    out["button_tap"] = effect([(0, tone(1050, 0.06, 0.3, SOFT, attack=0.002, release=0.03, decay=40.0))], 0.07)
    return out


def music(rng):
    major = [0, 2, 4, 7, 9, 12]
    minor = [0, 3, 5, 7, 10, 12]
    return {
        "music_menu": piece(90, 12, [(60, ""), (57, "m"), (53, ""), (55, "")], rng, major, "menu"),
        "music_play": piece(120, 16, [(60, ""), (55, ""), (57, "m"), (53, "")], rng, major, "play"),
        "music_drama": piece(140, 18, [(57, "m"), (53, ""), (55, ""), (52, "m"), (57, "m"), (50, "m")], rng, minor, "drama"),
    }


def write_ogg(track, path, quality):
    peak = max(1e-9, max(abs(v) for v in track.s))
    scale = min(1.0, 0.89 / peak) * 32767.0
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "clip.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(round(v * scale))) for v in track.s))
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", path, wav], check=True)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")
    os.makedirs(root, exist_ok=True)
    rng = random.Random(20261223)
    clips = dict(effects(rng))
    clips.update(music(rng))
    for name, track in sorted(clips.items()):
        path = os.path.join(root, name + ".ogg")
        write_ogg(track, path, 1 if name.startswith("music") else 2)
        print("wrote %s (%.1f s)" % (os.path.normpath(path), track.n / RATE), file=sys.stderr)


if __name__ == "__main__":
    main()
