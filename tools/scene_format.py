"""Rewrites scene files in the house style: numbers as short as a 32-bit float allows (the loader reads
floats), short lists and objects on one line, vectors always on one line, two spaces of indent, keys in
the order they stand.

Run: python3 tools/scene_format.py [--check] [FILE or FOLDER...]
A folder stands for every .json file under it; with none given, assets/scenes is meant. --check writes
nothing and names each file that is not in the house style (exit 1)."""
import json
import math
import os
import struct
import sys
import tempfile

WIDTH = 120


def number(x):
    if isinstance(x, bool) or isinstance(x, int):
        return json.dumps(x)
    want = struct.pack("<f", x)
    for digits in range(1, 18):
        s = "%.*g" % (digits, x)
        try:
            if struct.pack("<f", float(s)) == want:
                break
        except OverflowError:  # rounded up past the largest float
            pass
    if "e" in s or "E" in s:
        s = repr(float(s))
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def flat(v):
    if isinstance(v, float):
        return number(v)
    if isinstance(v, list):
        return "[" + ", ".join(flat(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k, ensure_ascii=False) + ": " + flat(x) for k, x in v.items()) + "}"
    return json.dumps(v, ensure_ascii=False)


def dumps(v, indent=0, lead=0):
    one = flat(v)
    if not isinstance(v, (list, dict)) or indent + lead + len(one) <= WIDTH or not v:
        return one
    if isinstance(v, list) and all(isinstance(x, (int, float)) for x in v):
        return one  # vectors stay on one line
    pad = " " * (indent + 2)
    if isinstance(v, list):
        items = [pad + dumps(x, indent + 2) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, x in v.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + dumps(x, indent + 2, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


class SceneFormatError(Exception):
    pass


def _unique_keys(pairs):
    seen = {}
    for k, v in pairs:
        if k in seen:
            # The loader would keep one of them without a word; a formatter must not pick for the author.
            raise SceneFormatError("key \"%s\" appears twice in one object" % k)
        seen[k] = v
    return seen


def _no_constant(name):
    raise SceneFormatError("%s is not a number a scene file may hold" % name)


def _finite(text):
    x = float(text)
    if not math.isfinite(x):
        raise SceneFormatError("%s is not a finite number" % text)
    try:
        struct.pack("<f", x)
    except OverflowError:
        raise SceneFormatError("%s is beyond what a 32-bit float holds" % text) from None
    return x


def formatted(text):
    """The house-style form of a scene file's text; raises SceneFormatError for text that is not plain JSON."""
    try:
        doc = json.loads(text, object_pairs_hook=_unique_keys, parse_constant=_no_constant, parse_float=_finite)
    except json.JSONDecodeError as e:
        raise SceneFormatError("not JSON: %s (line %d, column %d)" % (e.msg, e.lineno, e.colno)) from None
    return dumps(doc) + "\n"


def scene_files(args):
    files = []
    for arg in args:
        if os.path.isdir(arg):
            for folder, dirs, names in os.walk(arg):
                dirs.sort()
                files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".json")]
        else:
            files.append(arg)
    return files


def write_whole(path, text):
    # Through a file beside it and a rename, so a stopped run never leaves half a scene.
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(path)), prefix=".scene_format.")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(tmp, os.stat(path).st_mode & 0o777)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv):
    args = argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    unknown = [a for a in args if a.startswith("-")]
    if unknown:
        print("usage: python3 tools/scene_format.py [--check] [FILE or FOLDER...]", file=sys.stderr)
        return 2
    if not args:
        args = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")]
    failed = differ = 0
    for path in scene_files(args):
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            want = formatted(text)
        except (OSError, UnicodeDecodeError, SceneFormatError) as e:
            print("%s: %s" % (path, e), file=sys.stderr)
            failed += 1
            continue
        if want == text:
            continue
        if check:
            print("%s: not in the house style; run python3 tools/scene_format.py %s" % (path, path), file=sys.stderr)
            differ += 1
        else:
            write_whole(path, want)
            print("formatted", path)
    return 1 if failed or differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
