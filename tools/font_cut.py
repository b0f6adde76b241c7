#!/usr/bin/env python3
"""Cuts a font to the characters the game can write, and fails when the cut font lacks any of them.

  font_cut.py --scenes DIR --sources DIR FONT.ttf --out CUT.ttf   cut FONT (with fonttools' subsetter)
  font_cut.py --scenes DIR --sources DIR --check CUT.ttf          only check a font
  font_cut.py --scenes DIR --sources DIR --list                   print the characters

The characters: every character of every string in the scene files (keys too: a superset of the texts,
whatever field holds them), printable ASCII (the code's own texts: numbers, the level caption, the
messages), the digit separators that locales give, and any other character in the code's string
literals. The web page ships the cut fonts; the desktop uses the system's whole ones.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# Thousands separators of locales: no-break space, narrow no-break space, right single quote.
SEPARATORS = "\u00a0\u202f\u2019"
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# A string literal (a quote inside a comment adds at most a few glyphs: harmless).
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings_of(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, list):
        for item in node:
            yield from strings_of(item)
    elif isinstance(node, dict):
        for key, value in node.items():
            yield key
            yield from strings_of(value)


def files_under(folder, endings):
    for top, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(endings):
                yield os.path.join(top, name)


def wanted_characters(scenes, sources):
    """{character: first file that uses it}; the built-in sets are named by what they are."""
    where = {}
    for c in ASCII:
        where.setdefault(c, "printable ASCII")
    for c in SEPARATORS:
        where.setdefault(c, "digit separators")
    for path in files_under(scenes, (".json",)):
        try:
            with open(path, encoding="utf-8") as f:
                scene = json.load(f)
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            raise ValueError(f"{path}: {e}") from e
        for text in strings_of(scene):
            for c in text:
                if c.isprintable():
                    where.setdefault(c, path)
    for path in files_under(sources, (".cpp", ".h")):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.lstrip().startswith("//"):
                    continue
                for literal in LITERAL.findall(line):
                    for c in literal:
                        if ord(c) > 0x7E and c.isprintable():
                            where.setdefault(c, path)
    return where


def missing_from(font_path, where):
    from fontTools.ttLib import TTFont

    cmap = TTFont(font_path).getBestCmap() or {}
    return sorted((c for c in where if ord(c) not in cmap), key=ord)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--scenes", required=True, help="the scenes folder (searched with its subfolders)")
    ap.add_argument("--sources", required=True, help="the code's folder (.cpp and .h)")
    ap.add_argument("--out", help="where the cut font goes")
    ap.add_argument("--check", metavar="FONT", help="only check that FONT has every character")
    ap.add_argument("--list", action="store_true", help="print the characters, then stop")
    ap.add_argument("font", nargs="?", help="the whole font to cut")
    a = ap.parse_args()
    try:
        where = wanted_characters(a.scenes, a.sources)
    except (OSError, UnicodeDecodeError, ValueError) as e:
        sys.exit(f"font_cut: {e}")
    if a.list:
        print("".join(sorted(where, key=ord)))
        return 0
    try:
        import fontTools  # noqa: F401
    except ImportError:
        sys.exit(f"font_cut: {sys.executable} has no fontTools (Debian's fonttools)")
    if a.check:
        font = a.check
    else:
        if not a.font or not a.out:
            ap.error("give FONT and --out, or --check FONT, or --list")
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as chars:
            chars.write("".join(sorted(where, key=ord)))
        try:
            tmp_out = a.out + ".tmp"
            # The hinting and the old 'kern' table stay, which is all the page's SDL_ttf (without HarfBuzz)
            # reads: its texts are drawn as the desktop's. The OpenType layout tables it never reads go.
            r = subprocess.run([sys.executable, "-m", "fontTools.subset", a.font, f"--text-file={chars.name}", f"--output-file={tmp_out}",
                                "--legacy-kern", "--drop-tables+=GPOS,GSUB,GDEF,MATH,FFTM", "--notdef-outline"],
                               capture_output=True, text=True)
        finally:
            os.unlink(chars.name)
        if r.returncode != 0:
            sys.exit(f"font_cut: the subsetter failed: {r.stderr.strip()}")
        font = tmp_out
    missing = missing_from(font, where)
    if missing:
        for c in missing:
            print(f"font_cut: {os.path.basename(a.check or a.font)} has no U+{ord(c):04X} {c!r}, used in {where[c]}",
                  file=sys.stderr)
        if not a.check:
            os.unlink(font)
        return 1
    if not a.check:
        os.replace(font, a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
