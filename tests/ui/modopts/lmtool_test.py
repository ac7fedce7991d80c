#!/usr/bin/env python3
"""lmtool mods url and integer against Python: the file URL of real folders
equals urllib's quoting, and the integer answers equal an exact-integer
clamp and snap."""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

LMTOOL = sys.argv.pop(1)
I64_MIN, I64_MAX = -(2 ** 63), 2 ** 63 - 1


def run(*args):
    return subprocess.run([LMTOOL, "mods", *args], capture_output=True, timeout=30)


def parse(text):
    try:
        if text != text.strip() or text.startswith("+") or not text:
            raise ValueError
        v = int(text, 10)
    except ValueError:
        return None
    return v if I64_MIN <= v <= I64_MAX else None


def oracle(lo, hi, step, scale, slider, value, typed):
    def clamp(v):
        return max(min(v, hi), lo)
    shown = clamp(parse(value) if parse(value) is not None else lo)
    c = clamp(typed if typed is not None else shown)
    s = step if step > 0 else 1
    c -= (c - lo) % s
    widget, decimals = "input", 0
    if slider and scale < 2:
        if lo >= -(2 ** 62) and hi <= 2 ** 62 - 1:
            widget = "slider"
    elif slider and hi <= 2 ** 53 - 1 and lo >= -(2 ** 53 - 1):
        widget, decimals = "decimal", 1
        while scale > 19:
            scale //= 10
            decimals += 1
    return {"value": shown, "widget": widget, "decimals": decimals, "commit": c}


class Url(unittest.TestCase):
    def test_folders_match_urllib(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.realpath(tmp)
            for name in ("with space", "100%", "a#b", "q?x", "t~ilde", "caf\u00e9 \u00fc", "\u65e5\u672c", "x-y_z.w"):
                path = os.path.join(root, name)
                os.mkdir(path)
                r = run("url", path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout.decode(), "file://" + urllib.parse.quote(path, safe="/") + "\n")
                self.assertEqual(r.stderr, b"")

    def test_refusals(self):
        with tempfile.TemporaryDirectory() as tmp:
            plain = os.path.join(tmp, "plain")
            open(plain, "w").close()
            for folder, why in ((os.path.join(tmp, "gone"), "No such file or directory"),
                                (plain, "The selected folder does not exist."), ("", "No folder selected.")):
                r = run("url", folder)
                self.assertEqual((r.returncode, r.stdout), (1, b""), folder)
                self.assertEqual(r.stderr.decode(), why + "\n")
        self.assertEqual(run("url").returncode, 2)


class Integer(unittest.TestCase):
    CASES = [
        # lo, hi, step, scale, slider, value, typed
        (5, 100, 10, 0, 0, "23", 23),
        (5, 100, 10, 0, 0, "23", 1000),
        (5, 100, 10, 0, 0, "12x", None),
        (5, 100, 10, 0, 0, "12345678901234567890", None),
        (5, 100, 10, 0, 0, "-7", None),
        (0, 100, 0, 0, 0, "7", 7),
        (0, 100, -4, 0, 0, "7", 9),
        (0, 1000, 1, 10, 1, "5", None),
        (0, 1000, 1, 20, 1, "5", None),
        (0, 1000, 1, 100, 1, "5", None),
        (0, 1000, 1, 1000, 1, "5", None),
        (0, 2 ** 62, 1, 0, 1, "5", None),
        (0, 2 ** 62 - 1, 1, 0, 1, "5", None),
        (0, 2 ** 53, 1, 10, 1, "5", None),
        (I64_MIN, I64_MAX, 10, 0, 0, "0", I64_MAX),
        (I64_MIN, I64_MAX, 10, 0, 0, str(I64_MIN), I64_MIN),
        (I64_MIN, I64_MAX, 7, 0, 0, "0", I64_MAX),
        (I64_MIN, I64_MAX, I64_MAX, 0, 0, "0", I64_MAX),
        (I64_MIN + 3, I64_MAX, 2 ** 62, 0, 0, "1", -1),
        (-20, 20, 7, 0, 0, "-3", -3),
        (10, 5, 1, 0, 0, "7", 7),
    ]

    def test_against_python(self):
        for lo, hi, step, scale, slider, value, typed in self.CASES:
            args = ["integer", "--min", str(lo), "--max", str(hi), "--step", str(step), "--scale", str(scale)]
            args += ["--slider"] if slider else []
            args += ["--", value] + ([str(typed)] if typed is not None else [])
            r = run(*args)
            self.assertEqual(r.returncode, 0, (args, r.stderr))
            self.assertEqual(json.loads(r.stdout), oracle(lo, hi, step, scale, slider, value, typed), args)

    def test_usage(self):
        for args in (["integer", "--max", "5", "--", "1"], ["integer", "--min", "x", "--max", "5", "--", "1"],
                     ["integer", "--min", "0", "--max", "5"], ["integer", "--min", "0", "--max", "5", "--", "1", "z"],
                     ["nothing"]):
            self.assertEqual(run(*args).returncode, 2, args)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
