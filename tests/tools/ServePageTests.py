"""The page's compression at build time and its server, as a browser and a service worker talk to it:
which copy goes out for which Accept-Encoding, the cache headers, revalidation, and nothing outside
the page folder."""
import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path.insert(0, TOOLS)
import serve_page  # noqa: E402

PAGE = {
    "index.html": b"<!doctype html><title>frogclimb</title>" + b"<p>hop</p>" * 200,
    "frogclimb.js": b"var Module = {};\n" * 500,
    "frogclimb.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 40,
    "sw.js": b"self.addEventListener('fetch', () => {});\n" * 50,
    "frogclimb.0123abcd.data": b"data " * 2000,
    "noise.bin": os.urandom(4000),  # does not compress: sent as it is
}


def compress(folder):
    r = subprocess.run([sys.executable, os.path.join(TOOLS, "compress_page.py"), folder], capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(r.stderr)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.dir.name, "page")
        os.makedirs(cls.root)
        with open(os.path.join(cls.dir.name, "secret.txt"), "w") as f:
            f.write("outside the page")
        for name, data in PAGE.items():
            with open(os.path.join(cls.root, name), "wb") as f:
                f.write(data)
        compress(cls.root)
        os.environ["FROG_SERVE_QUIET"] = "1"
        cls.server = serve_page.make_server(cls.root, 0)
        cls.port = cls.server.server_address[1]
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.dir.cleanup()

    def get(self, path, method="GET", **headers):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request(method, path, headers={k.replace("_", "-"): v for k, v in headers.items()})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def decoded(self, r, body):
        coding = r.getheader("Content-Encoding")
        if coding == "gzip":
            return gzip.decompress(body)
        if coding == "br":
            try:
                import brotli
            except ImportError:
                return subprocess.run(["brotli", "-d", "-c"], input=body, capture_output=True, check=True).stdout
            return brotli.decompress(body)
        return body

    def test_the_copy_sent_follows_accept_encoding(self):
        cases = [
            ("/", "gzip, deflate, br", "br"),
            ("/frogclimb.wasm", "gzip, deflate, br", "br"),
            ("/frogclimb.wasm", "gzip", "gzip"),
            ("/frogclimb.wasm", "br;q=0, gzip;q=0.5", "gzip"),
            ("/frogclimb.wasm", "BR", "br"),
            ("/frogclimb.wasm", "*", "br"),
            ("/frogclimb.wasm", "*, br;q=0", "gzip"),
            ("/frogclimb.wasm", "identity", None),
            ("/frogclimb.wasm", None, None),
            ("/frogclimb.js", "deflate, gzip;q=1.0", "gzip"),
            ("/noise.bin", "gzip, br", None),
        ]
        for path, accept, coding in cases:
            with self.subTest(path=path, accept=accept):
                headers = {} if accept is None else {"Accept_Encoding": accept}
                r, body = self.get(path, **headers)
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Encoding"), coding)
                name = "index.html" if path == "/" else path[1:]
                self.assertEqual(self.decoded(r, body), PAGE[name])
                self.assertEqual(int(r.getheader("Content-Length")), len(body))
                # A cache between must keep one copy per coding; a file with one form needs no Vary.
                self.assertEqual(r.getheader("Vary"), None if name == "noise.bin" else "Accept-Encoding")

    def test_cache_headers_suit_a_service_worker(self):
        cases = [
            ("/", "no-cache", "text/html; charset=utf-8"),
            ("/sw.js", "no-cache", "text/javascript; charset=utf-8"),
            ("/frogclimb.wasm", "no-cache", "application/wasm"),  # the name has no hash: asked again each time
            ("/frogclimb.0123abcd.data", "public, max-age=31536000, immutable", "application/octet-stream"),
        ]
        for path, cache, type_ in cases:
            with self.subTest(path=path):
                r, _ = self.get(path, Accept_Encoding="br")
                self.assertEqual(r.getheader("Cache-Control"), cache)
                self.assertEqual(r.getheader("Content-Type"), type_)
                self.assertTrue(r.getheader("ETag") and r.getheader("Last-Modified"))

    def test_an_unchanged_file_is_answered_304_per_coding(self):
        r, _ = self.get("/frogclimb.wasm", Accept_Encoding="br")
        br_tag = r.getheader("ETag")
        again, body = self.get("/frogclimb.wasm", Accept_Encoding="br", If_None_Match=br_tag)
        self.assertEqual((again.status, body), (304, b""))
        self.assertEqual(again.getheader("ETag"), br_tag)
        # The gzip copy is another representation: the brotli tag does not match it.
        other, body = self.get("/frogclimb.wasm", Accept_Encoding="gzip", If_None_Match=br_tag)
        self.assertEqual(other.status, 200)
        self.assertEqual(gzip.decompress(body), PAGE["frogclimb.wasm"])
        since, _ = self.get("/sw.js", If_Modified_Since=r.getheader("Last-Modified"))
        self.assertEqual(since.status, 304)
        head, body = self.get("/frogclimb.js", method="HEAD", Accept_Encoding="gzip")
        self.assertEqual((head.status, body, head.getheader("Content-Encoding")), (200, b"", "gzip"))

    def test_nothing_outside_the_page_nor_a_copy_by_its_own_name(self):
        for path in ("/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/frogclimb.wasm.br",
                     "/index.html.gz", "/missing.js", "//etc/passwd"):
            with self.subTest(path=path):
                r, body = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b"outside the page", body)


class Compression(unittest.TestCase):
    def test_copies_are_remade_when_their_file_changes_and_the_server_never_sends_a_stale_one(self):
        with tempfile.TemporaryDirectory() as d:
            page = os.path.join(d, "frogclimb.js")
            with open(page, "wb") as f:
                f.write(b"old();\n" * 300)
            compress(d)
            with open(page + ".gz", "rb") as f:
                first = f.read()
            compress(d)
            with open(page + ".gz", "rb") as f:
                self.assertEqual(f.read(), first, "the same file gives the same bytes")
            # A build writes the file again; until compress runs, the server sends the new file itself.
            with open(page, "wb") as f:
                f.write(b"new();\n" * 300)
            past = os.path.getmtime(page) - 5
            for suffix in (".br", ".gz"):
                os.utime(page + suffix, (past, past))
            self.assertEqual(serve_page.choose(page, "br, gzip"), (page, None))
            compress(d)
            sent, coding = serve_page.choose(page, "br, gzip")
            self.assertEqual(coding, "br")
            with open(page + ".gz", "rb") as f:
                self.assertEqual(gzip.decompress(f.read()), b"new();\n" * 300)

    def test_a_file_that_does_not_shrink_gets_no_copy_and_loses_an_old_one(self):
        with tempfile.TemporaryDirectory() as d:
            page = os.path.join(d, "sound.ogg")
            with open(page, "wb") as f:
                f.write(os.urandom(5000))
            with open(page + ".gz", "wb") as f:
                f.write(b"left from a build when it was text")
            future = time.time() + 5
            os.utime(page, (future, future))
            compress(d)
            self.assertEqual(sorted(os.listdir(d)), ["sound.ogg"])


if __name__ == "__main__":
    unittest.main()
