#!/usr/bin/env python3
"""`lmtool ui-asset` against a transcription of the asset rule, for folders
with and without an "assets" subfolder and for no folder at all."""
import os
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)
NAMES = ["assets/img/boxart.tga", "assets\\fonts\\LatoLatin-Regular.ttf", "other/b", "", "assets/", "/abs/x",
         "C:/x", "c:\\x\\y", "D:game.cue", "9:/x", "a\\b"]


def rule(name, folder, base):
    """The asset rule as written: folder is the host's folder or None."""
    s = name.replace("\\", "/")
    if s.startswith("/") or (len(s) >= 3 and s[0].isascii() and s[0].isalpha() and s[1:3] == ":/"):
        return s
    if not folder:
        b = base.replace("\\", "/")
        if b and s and not b.endswith("/"):
            b += "/"
        return b + s
    r = folder.rstrip("/") or "/"
    if os.path.isdir(r + "/assets"):
        r += "/assets"
    if s.startswith("assets/"):
        return os.path.join(r, s[7:].lstrip("/")) if s[7:].lstrip("/") else r + "/"
    parent = os.path.dirname(r)
    return os.path.join(parent, s) if parent else s


def tool(*args):
    r = subprocess.run([LMTOOL, "ui-asset", *args], capture_output=True, text=True)
    return r.returncode, r.stdout.split("\n")[:-1]


class UiAsset(unittest.TestCase):
    def check(self, folder, base=None):
        code, got = tool(*(["--assets", folder] if folder is not None else []), *NAMES)
        self.assertEqual(code, 0)
        self.assertEqual(got, [rule(n, folder, base) for n in NAMES])

    def test_folders(self):
        with tempfile.TemporaryDirectory() as d:
            plain = os.path.join(d, "plain")
            os.makedirs(os.path.join(d, "game", "assets", "img"))
            os.makedirs(plain)
            self.check(os.path.join(d, "game"))
            self.check(os.path.join(d, "game") + "/")
            self.check(plain)

    def test_no_folder_is_the_program_folder(self):
        self.check(None, os.path.dirname(os.path.realpath(LMTOOL)) + "/")

    def test_usage(self):
        self.assertEqual(tool()[0], 2)
        self.assertEqual(tool("--assets")[0], 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
