#!/usr/bin/env python3
"""Serves the built web page (scripts/web serve) on 127.0.0.1.

  serve_page.py DIR [PORT]      (PORT 0: any free port; the line on stderr names it)

A file is sent brotli or gzip compressed when the browser accepts it and the build made FILE.br or
FILE.gz beside it (not older than FILE), with Content-Encoding and Vary: Accept-Encoding. A file whose
name carries a content hash (name.0123abcd.ext) is kept a year; every other file, the page and the
service worker among them, is asked for again each time (no-cache) and answered 304 when unchanged
(ETag, Last-Modified), so that a new build shows at the next visit.
"""
import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
# Preferred first: brotli is the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
HASHED = re.compile(r"[.-][0-9a-f]{8,}\.[A-Za-z0-9]+$")
LONG_LIVED = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


def accepted(header):
    """The codings an Accept-Encoding header allows (q > 0); '*' allows all that are not named."""
    allowed, refused, star = set(), set(), False
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        coding = fields[0].strip().lower()
        if not coding:
            continue
        q = 1.0
        for f in fields[1:]:
            k, _, v = f.strip().partition("=")
            if k.strip().lower() == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if coding == "*":
            star = q > 0
        elif q > 0:
            allowed.add(coding)
        else:
            refused.add(coding)
    if star:
        allowed |= {c for c, _ in ENCODINGS} - refused
    return allowed


def choose(path, accept_encoding):
    """(file to send, its Content-Encoding or None) for the page file at path."""
    ok = accepted(accept_encoding)
    mtime = os.stat(path).st_mtime
    for coding, suffix in ENCODINGS:
        if coding in ok:
            try:
                st = os.stat(path + suffix)
            except OSError:
                continue
            # One left from an older build is not the file any more.
            if st.st_mtime >= mtime:
                return path + suffix, coding
    return path, None


class PageHandler(http.server.BaseHTTPRequestHandler):
    server_version = "frogclimb-page"
    protocol_version = "HTTP/1.1"
    root = "."

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def local_path(self):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith("/"):
            name += "index.html"
        root = os.path.realpath(self.root)
        path = os.path.realpath(os.path.join(root, name.lstrip("/")))
        # Nothing outside the page folder, and never a compressed copy by its own name.
        if os.path.commonpath([root, path]) != root or path.endswith((".br", ".gz")) or not os.path.isfile(path):
            return None
        return path

    def answer(self, body):
        path = self.local_path()
        if path is None:
            self.send_error(404, "Not here")
            return
        sent, coding = choose(path, self.headers.get("Accept-Encoding"))
        st = os.stat(sent)
        etag = f'"{int(st.st_mtime_ns):x}-{st.st_size:x}{"-" + coding if coding else ""}"'
        last_modified = email.utils.formatdate(st.st_mtime, usegmt=True)
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream"),
            "Cache-Control": LONG_LIVED if HASHED.search(os.path.basename(path)) else REVALIDATE,
            "ETag": etag,
            "Last-Modified": last_modified,
        }
        if any(os.path.exists(path + suffix) for _, suffix in ENCODINGS):
            headers["Vary"] = "Accept-Encoding"
        if coding:
            headers["Content-Encoding"] = coding
        if self.not_modified(etag, st.st_mtime):
            self.send_response(304)
            for k in ("Cache-Control", "ETag", "Last-Modified", "Vary"):
                if k in headers:
                    self.send_header(k, headers[k])
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.log_sent(304, 0)
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
        self.log_sent(200, st.st_size if body else 0)

    def not_modified(self, etag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return etag in [m.strip() for m in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, OverflowError):
                return False
        return False

    # One line a request, with the bytes of the body sent (what scripts/web bench adds up).
    def log_request(self, code="-", size="-"):
        pass

    def log_sent(self, code, size):
        self.log_message('"%s" %s %s', self.requestline, code, size)

    def log_message(self, fmt, *args):
        if os.environ.get("FROG_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def make_server(root, port, host="127.0.0.1"):
    handler = type("Handler", (PageHandler,), {"root": root})
    return http.server.ThreadingHTTPServer((host, port), handler)


def main(argv):
    ap = argparse.ArgumentParser(description="Serves the built web page on 127.0.0.1.")
    ap.add_argument("dir")
    ap.add_argument("port", nargs="?", type=int, default=8080, help="0: any free port (default 8080)")
    a = ap.parse_args(argv[1:])
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"serve_page: no index.html in {a.dir}")
    try:
        server = make_server(a.dir, a.port)
    except OSError as e:
        sys.exit(f"serve_page: cannot listen on 127.0.0.1:{a.port}: {e.strerror}")
    print(f"serving {a.dir} on http://127.0.0.1:{server.server_address[1]}/", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
