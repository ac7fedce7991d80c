#!/usr/bin/env python3
"""`lmtool cover` with a stand-in for curl that serves files from a folder."""
import json
import os
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

LMTOOL = sys.argv.pop(1)
TEMPLATE = "https://covers.example/c/{serial}.png"


def png(w, h):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    raw = b"".join(b"\0" + bytes(w * 3) for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))


def run(*args):
    return subprocess.run([LMTOOL, "cover", *args], capture_output=True, text=True)


class Cover(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.serve = os.path.join(self.dir, "serve")
        os.mkdir(self.serve)
        self.tool = os.path.join(self.dir, "curl")
        with open(self.tool, "w") as f:
            f.write('#!/bin/sh\nfor u; do :; done\nf="%s/${u##*/}"\n'
                    'if [ -f "$f" ]; then cat "$f" >&3; printf 200; else printf 404; fi\n' % self.serve)
        os.chmod(self.tool, 0o755)
        self.target = os.path.join(self.dir, "launcher-cover.jpg")

    def tearDown(self):
        self.tmp.cleanup()

    def fetch(self, *args):
        r = run("fetch", "--tool", self.tool, *args)
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout)

    def test_check(self):
        p = os.path.join(self.dir, "a.png")
        with open(p, "wb") as f:
            f.write(png(200, 300))
        r = run("check", p)
        self.assertEqual((r.returncode, r.stdout), (0, "200 300\n"))
        with open(p, "wb") as f:
            f.write(png(63, 100))
        self.assertEqual(run("check", p).returncode, 1)
        self.assertEqual(run("check").returncode, 2)

    def test_fetch_and_job(self):
        picture = png(200, 300)
        with open(os.path.join(self.serve, "ABCD-12345.png"), "wb") as f:
            f.write(picture)
        for job in ([], ["--job"]):
            with self.subTest(job=job):
                if os.path.exists(self.target):
                    os.remove(self.target)
                out = self.fetch(*job, TEMPLATE, self.target, "zzzz_000.01", "abcd_123.45")
                self.assertEqual(out, {"state": 2, "text": "Cover saved.", "serial": "ABCD-12345"})
                with open(self.target, "rb") as f:
                    self.assertEqual(f.read(), picture)
                self.assertEqual(sorted(os.listdir(self.dir)), ["curl", "launcher-cover.jpg", "serve"])
        out = self.fetch(TEMPLATE, self.target, "WXYZ-00001", "WXYZ-00002")
        self.assertEqual((out["state"], out["serial"]), (3, ""))

    def test_no_tool_and_usage(self):
        r = run("fetch", "--tool", os.path.join(self.dir, "missing"), TEMPLATE, self.target, "ABCD-12345")
        self.assertEqual(json.loads(r.stdout)["state"], 7)
        self.assertEqual(json.loads(r.stdout)["text"], "This system has no curl to fetch the cover with.")
        self.assertEqual(run("fetch", TEMPLATE, self.target).returncode, 2)
        self.assertEqual(run("fetch", "--bogus", TEMPLATE, self.target, "x").returncode, 2)
        self.assertEqual(run("frob").returncode, 2)


if __name__ == "__main__":
    unittest.main()
