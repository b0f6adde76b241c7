"""Writes scene documents the way a person would: numbers as short as a 32-bit float allows (the loader
reads floats), short lists and objects on one line, two spaces of indent."""
import json
import os
import struct
import sys

WIDTH = 120


def number(x):
    if isinstance(x, bool) or isinstance(x, int):
        return json.dumps(x)
    want = struct.pack("<f", x)
    for digits in range(1, 18):
        s = "%.*g" % (digits, x)
        if struct.pack("<f", float(s)) == want:
            break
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


def write(path, doc):
    PENDING[path] = dumps(doc) + "\n"


PENDING = {}


def finish(argv):
    """Writes the pending files, or with --check only says which committed file differs from its generator."""
    check = "--check" in argv[1:]
    stale = []
    for path, text in PENDING.items():
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", path)
    for path in stale:
        print(path + ": differs from what " + os.path.basename(argv[0]) + " writes; edit the generator and run it",
              file=sys.stderr)
    PENDING.clear()
    return 1 if stale else 0
