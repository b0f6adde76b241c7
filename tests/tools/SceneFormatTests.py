"""The scene formatter as a person uses it: on a hand-edited file, with --check, and on files it must refuse."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "scene_format.py")


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class SceneFormat(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def file(self, name, text):
        path = os.path.join(self.dir.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def read(self, path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    def test_a_hand_edit_is_rewritten_in_the_house_style(self):
        long_name = "x" * 100
        path = self.file("s.json", '{"objects": [{"name": "%s",\n "position": [0.19999999999999973, 1.0, -0.0],'
                                   ' "scale": [1e-3, 3.4028234663852886e+38]}]}' % long_name)
        result = run(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read(path),
                         '{\n  "objects": [\n    {\n      "name": "%s",\n      "position": [0.2, 1, 0],\n'
                         '      "scale": [0.001, 3.4028235e+38]\n    }\n  ]\n}\n' % long_name)
        self.assertEqual(run("--check", path).returncode, 0, "a formatted file is already in the style")

    def test_check_names_the_file_that_differs_and_writes_nothing(self):
        good = self.file("pieces/good.json", '{"a": [1, 2]}\n')
        bad_text = '{"a": [1,2]}'
        bad = self.file("pieces/bad.json", bad_text)
        result = run("--check", self.dir.name)
        self.assertEqual(result.returncode, 1)
        self.assertIn(bad, result.stderr)
        self.assertNotIn(good, result.stderr)
        self.assertEqual(self.read(bad), bad_text)

    def test_a_file_it_cannot_read_faithfully_is_refused_and_left_as_it_is(self):
        cases = {
            "twice.json": ('{"a": 1, "a": 2}', 'key "a" appears twice'),
            "broken.json": ('{"a": [1 2]}', "line 1, column 10"),
            "nan.json": ('{"a": NaN}', "NaN is not a number"),
            "infinite.json": ('{"a": 1e400}', "1e400 is not a finite number"),
            "huge.json": ('{"a": [3.5e38]}', "3.5e38 is beyond what a 32-bit float holds"),
        }
        for name, (text, message) in cases.items():
            with self.subTest(name):
                path = self.file(name, text)
                result = run(path)
                self.assertEqual(result.returncode, 1)
                self.assertIn(path + ": ", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(self.read(path), text)

    def test_a_missing_file_is_said_and_the_others_are_still_formatted(self):
        path = self.file("s.json", '{"a":1}')
        result = run(os.path.join(self.dir.name, "missing.json"), path)
        self.assertEqual(result.returncode, 1)
        self.assertIn("missing.json", result.stderr)
        self.assertEqual(self.read(path), '{"a": 1}\n')


if __name__ == "__main__":
    unittest.main()
