"""The web page's copies of the music (tools/page_music.py): on the real clips, and on a looping tone
whose join and pitch can be checked exactly. Run with a python3 that has numpy (Debian's), with
vorbis-tools installed."""
import glob
import os
import subprocess
import sys
import tempfile
import unittest
import wave

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TOOL = os.path.join(ROOT, "tools", "page_music.py")
MUSIC = sorted(glob.glob(os.path.join(ROOT, "assets", "audio", "music_*.ogg")))


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


def decode(path, tmp):
    out = os.path.join(tmp, os.path.basename(path) + ".wav")
    subprocess.run(["oggdec", "-Q", "-o", out, path], check=True)
    with wave.open(out, "rb") as w:
        samples = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(numpy.float64)
        return samples, w.getframerate()


def seam(samples):
    """How sharply the sound bends where the end runs on into the start, against how it bends elsewhere
    (second differences): about 1 or less where a loop joins smoothly; a clip faded at its ends bends more."""
    join = numpy.concatenate([samples[-3:], samples[:3]])
    inside = numpy.percentile(numpy.abs(numpy.diff(samples, 2)), 99)
    return numpy.abs(numpy.diff(join, 2)).max() / (inside + 1e-9)


class PageMusic(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.tmp = self.dir.name

    def test_the_real_clips_are_lighter_as_long_and_loop_as_well(self):
        self.assertEqual(len(MUSIC), 3)
        for clip in MUSIC:
            with self.subTest(clip=os.path.basename(clip)):
                out = os.path.join(self.tmp, os.path.basename(clip))
                r = run(clip, out)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertLess(os.path.getsize(out), 0.8 * os.path.getsize(clip))
                self.assertFalse(os.path.exists(out + ".part"))
                before, rate_before = decode(clip, self.tmp)
                after, rate = decode(out, self.tmp)
                self.assertEqual(rate, 16000)
                self.assertAlmostEqual(len(after) / rate, len(before) / rate_before, delta=1 / rate)
                # As loud, and the join no rougher than the original's.
                self.assertAlmostEqual(numpy.abs(after).max() / numpy.abs(before).max(), 1.0, delta=0.1)
                self.assertLess(seam(after), max(1.0, 1.5 * seam(before)))
                # The same clip gives the same bytes (the page's files are named by their hashes).
                again = os.path.join(self.tmp, "again.ogg")
                self.assertEqual(run(clip, again).returncode, 0)
                with open(out, "rb") as a, open(again, "rb") as b:
                    self.assertEqual(a.read(), b.read())

    def test_a_looping_tone_keeps_its_pitch_and_joins_without_a_step(self):
        # 2 s at 22,050 Hz: a 441 Hz tone (a whole number of periods), and a 9 kHz one that 16 kHz cannot keep.
        rate, frames = 22050, 44100
        t = numpy.arange(frames) / rate
        tone = 8000 * numpy.sin(2 * numpy.pi * 441 * t) + 3000 * numpy.sin(2 * numpy.pi * 9000 * t)
        source_wav = os.path.join(self.tmp, "tone.wav")
        with wave.open(source_wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(numpy.round(tone).astype("<i2").tobytes())
        source = os.path.join(self.tmp, "tone.ogg")
        subprocess.run(["oggenc", "-Q", "-q", "4", "-o", source, source_wav], check=True)
        out = os.path.join(self.tmp, "tone16.ogg")
        r = run(source, out, "--quality", "4")
        self.assertEqual(r.returncode, 0, r.stderr)
        after, got_rate = decode(out, self.tmp)
        self.assertEqual((got_rate, len(after)), (16000, 32000))
        spectrum = numpy.abs(numpy.fft.rfft(after))
        freqs = numpy.fft.rfftfreq(len(after), 1 / got_rate)
        self.assertAlmostEqual(freqs[numpy.argmax(spectrum)], 441, delta=1)
        # Played round, the last sample runs on into the first as the tone does everywhere else.
        self.assertLess(seam(after), 1.0)

    def test_a_file_that_is_no_clip_fails_and_leaves_nothing(self):
        bad = os.path.join(self.tmp, "bad.ogg")
        with open(bad, "wb") as f:
            f.write(b"not an ogg file")
        out = os.path.join(self.tmp, "out.ogg")
        r = run(bad, out)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("page_music:", r.stderr)
        self.assertFalse(os.path.exists(out) or os.path.exists(out + ".part"))


if __name__ == "__main__":
    unittest.main()
