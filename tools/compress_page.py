#!/usr/bin/env python3
"""Writes FILE.br (brotli, best) and FILE.gz (gzip -9) beside each file of the built page, for the server
to send to browsers that accept them (tools/serve_page.py).

  compress_page.py DIR

A copy newer than its file is kept; one that would not be smaller by a twentieth is not made (and an old
one is removed), so that the server sends the file itself.
"""
import gzip
import os
import subprocess
import sys


def write_gzip(src, dst):
    with open(src, "rb") as f:
        data = f.read()
    # mtime 0 and no name: the same file gives the same bytes.
    with open(dst, "wb") as out, gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as z:
        z.write(data)


def write_brotli(src, dst):
    try:
        subprocess.run(["brotli", "--best", "--force", "--output=" + dst, src], check=True, capture_output=True)
    except FileNotFoundError:
        sys.exit("compress_page: brotli is not installed (Debian's brotli)")
    except subprocess.CalledProcessError as e:
        sys.exit(f"compress_page: brotli failed on {src}: {e.stderr.decode(errors='replace').strip()}")


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        sys.exit("usage: compress_page.py DIR")
    for top, _, names in os.walk(argv[1]):
        for name in sorted(names):
            if name.endswith((".br", ".gz", ".tmp")):
                continue
            src = os.path.join(top, name)
            size = os.path.getsize(src)
            for suffix, write in ((".br", write_brotli), (".gz", write_gzip)):
                dst = src + suffix
                if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
                    continue
                tmp = dst + ".tmp"
                write(src, tmp)
                os.utime(tmp)  # brotli gives its output the file's own time; the copy is newer
                if os.path.getsize(tmp) <= size * 0.95:
                    os.replace(tmp, dst)
                else:
                    os.unlink(tmp)
                    if os.path.exists(dst):
                        os.unlink(dst)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
