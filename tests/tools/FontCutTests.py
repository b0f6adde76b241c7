"""The web page's font cutter on the real scenes and code, and on small fixtures where a character is new
or missing from the font. Run with a python3 that has fontTools (Debian's)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TOOL = os.path.join(ROOT, "tools", "font_cut.py")
SCENES = os.path.join(ROOT, "assets", "scenes")
SOURCES = os.path.join(ROOT, "src")
FONTS = "/usr/share/fonts/truetype/dejavu"


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


def cmap(path):
    from fontTools.ttLib import TTFont

    return TTFont(path).getBestCmap()


class FontCut(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, *parts):
        return os.path.join(self.dir.name, *parts)

    def write(self, rel, text):
        p = self.path(rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
        return p

    def test_the_real_texts_are_all_in_both_cut_faces(self):
        # What the player reads: the privacy page's "Loading…", the level caption with its digits and
        # separators, the settings and game-over texts.
        must = "…LEVEL 0123456789,.'\u00a0\u202f\u2019-Privacy"
        for face in ("DejaVuSans", "DejaVuSans-Bold"):
            with self.subTest(face=face):
                out = self.path(face + ".ttf")
                r = run("--scenes", SCENES, "--sources", SOURCES, os.path.join(FONTS, face + ".ttf"), "--out", out)
                self.assertEqual(r.returncode, 0, r.stderr)
                have = cmap(out)
                self.assertEqual([c for c in must if ord(c) not in have], [])
                self.assertLess(os.path.getsize(out), os.path.getsize(os.path.join(FONTS, face + ".ttf")) / 10)
                # The texts of every scene file, read here on their own, are in the cut.
                for top, _, names in os.walk(SCENES):
                    for name in names:
                        with open(os.path.join(top, name), encoding="utf-8") as f:
                            text = f.read()
                        for c in set(json.dumps(json.loads(text), ensure_ascii=False)):
                            if c.isprintable():
                                self.assertIn(ord(c), have, f"{c!r} of {name}")

    def test_a_new_character_in_a_nested_scene_or_in_the_code_is_cut_in(self):
        scenes, sources = self.path("scenes"), self.path("src")
        self.write("scenes/pieces/ui/menu.json", '{"objects": [{"Text": {"Content": "\u2605 Best"}}]}')
        self.write("src/game/Caption.cpp", 'std::string Caption() { return "Niveau \u2014 " + n; }\n'
                                           '// a comment with \u00bb quotes \u00ab is no text\n')
        out = self.path("cut.ttf")
        r = run("--scenes", scenes, "--sources", sources, os.path.join(FONTS, "DejaVuSans.ttf"), "--out", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        have = cmap(out)
        self.assertIn(0x2605, have, "from the scene")
        self.assertIn(0x2014, have, "from the code's string")
        self.assertNotIn(0x00BB, have, "from a comment line")

    def test_a_character_the_font_lacks_fails_and_names_it_and_its_file(self):
        scenes = self.path("scenes")
        scene = self.write("scenes/game.json", '{"objects": [{"Text": {"Content": "Hop \U0001F438"}}]}')
        out = self.path("cut.ttf")
        r = run("--scenes", scenes, "--sources", self.path("src"), os.path.join(FONTS, "DejaVuSans.ttf"), "--out", out)
        self.assertEqual(r.returncode, 1)
        self.assertIn("U+1F438", r.stderr)
        self.assertIn(scene, r.stderr)
        self.assertFalse(os.path.exists(out), "no cut font is left to be packed")
        self.assertFalse(os.path.exists(out + ".tmp"))

    def test_check_alone_reads_a_font_and_changes_nothing(self):
        whole = os.path.join(FONTS, "DejaVuSans.ttf")
        self.assertEqual(run("--scenes", SCENES, "--sources", SOURCES, "--check", whole).returncode, 0,
                         "the desktop's whole font has every character too")
        self.write("scenes/a.json", '{"t": "\U0001F438"}')
        r = run("--scenes", self.path("scenes"), "--sources", self.path("src"), "--check", whole)
        self.assertEqual(r.returncode, 1)
        self.assertIn("U+1F438", r.stderr)

    def test_a_broken_scene_file_is_an_error_not_a_smaller_font(self):
        self.write("scenes/bad.json", '{"t": ')
        r = run("--scenes", self.path("scenes"), "--sources", self.path("src"), "--list")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("bad.json", r.stderr)


if __name__ == "__main__":
    unittest.main()
