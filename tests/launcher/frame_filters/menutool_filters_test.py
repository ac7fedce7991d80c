#!/usr/bin/env python3
"""`menutool blend` and `menutool guard` against this file's own filters.

usage: menutool_filters_test.py MENUTOOL [PLAYER ROM CUE]

With the player given, fields the demo really shows (a steady picture with a
moving cursor) go through both commands; python-made frames and broken files
are checked always."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

MENUTOOL = sys.argv.pop(1)
PLAYER = sys.argv[1:4] if len(sys.argv) >= 4 else None
del sys.argv[1:]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:  # magic, width, height, maxval; one whitespace byte ends the header
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    assert fields[0] == b"P6" and fields[3] == b"255", path
    w, h = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    assert len(pixels) == w * h * 3, path
    return w, h, pixels


def write_ppm(path, w, h, rgb):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(rgb))


def run(*args):
    r = subprocess.run([MENUTOOL, *args], capture_output=True, text=True)
    lines = [json.loads(line) for line in r.stdout.splitlines()]
    return r.returncode, lines, r.stderr


def mean_bytes(a, b):
    return bytes((x + y) >> 1 for x, y in zip(a, b))


class Guard:
    """The flash guard as its steps read, on RGB bytes (alpha is always 255)."""

    def __init__(self, limit=12):
        self.limit = max(0, min(255, limit))
        self.size = None
        self.prev = None
        self.primed = self.run = self.direction = self.window = 0
        self.out_mean = self.in_mean = (0, 0, 0)
        self.frames = self.damped = self.flashes = self.max_swing = 0

    def means(self, w, h, rgb):
        sums, n = [0, 0, 0], 0
        for y in range(0, h, 2):
            row = rgb[y * w * 3:(y + 1) * w * 3]
            n += len(row[0::12])
            for c in range(3):
                sums[c] += sum(row[c::12])
        return tuple(s // n for s in sums)

    def tick(self):
        if self.window > 0:
            self.window -= 1

    def apply(self, w, h, rgb):
        if self.limit <= 0:
            return 0, rgb
        if self.size != (w, h):
            self.size = (w, h)
            self.primed = self.run = self.direction = self.window = 0
        self.frames += 1
        m = self.means(w, h, rgb)
        if not self.primed:
            self.tick()
            self.in_mean = self.out_mean = m
            self.prev, self.primed, self.run = rgb, 1, 0
            return 0, rgb
        d = [a - b for a, b in zip(m, self.in_mean)]
        swing, total = max(abs(x) for x in d), sum(d)
        self.max_swing = max(self.max_swing, swing)
        sign = 1 if total > 0 else -1
        if total == 0 or swing < self.limit:
            self.tick()
        elif self.direction not in (0, sign):
            if self.window == 0:
                self.flashes += 1
            self.direction, self.window = sign, 44
        else:
            self.direction = sign
            self.tick()
        self.in_mean = m
        change = max(abs(a - b) for a, b in zip(m, self.out_mean))
        if change > self.limit and (self.run <= 1 or self.window > 0):
            f = min(255, max(1, self.limit * 256 // change))
            table = {}
            out = bytearray(len(rgb))
            for i, (n, p) in enumerate(zip(rgb, self.prev)):
                v = table.get((n, p))
                if v is None:
                    v = table[(n, p)] = p + (((n - p) * f) >> 8)
                out[i] = v
            out = bytes(out)
            self.prev = out
            self.out_mean = self.means(w, h, out)
            self.run += 1
            self.damped += 1
            return 1, out
        self.run = 0
        self.prev, self.out_mean = rgb, m
        return 0, rgb

    def stats(self):
        return {"frames": self.frames, "damped_frames": self.damped, "flashes": self.flashes,
                "max_swing": self.max_swing, "guard_active": 1 if self.window > 0 else 0}


class Frames(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.out = os.path.join(self.dir, "out")

    def tearDown(self):
        self.tmp.cleanup()

    def frames(self, made):
        """made: (w, h, rgb bytes) for each frame; returns the paths."""
        paths = []
        for i, (w, h, rgb) in enumerate(made):
            p = os.path.join(self.dir, "FIELD%03d.ppm" % i)
            write_ppm(p, w, h, rgb)
            paths.append(p)
        return paths

    def check_guard(self, paths, limit_args, limit):
        rc, lines, err = run("guard", *limit_args, "--out", self.out, *paths)
        self.assertEqual(rc, 0, err)
        ref = Guard(limit)
        self.assertEqual(len(lines), len(paths))
        for path, line in zip(paths, lines):
            w, h, rgb = read_ppm(path)
            result, want = ref.apply(w, h, rgb)
            self.assertEqual(line, {"file": path, "result": result, **ref.stats()}, path)
            self.assertEqual(read_ppm(os.path.join(self.out, os.path.basename(path)))[2], want, path)
        return lines

    def test_flashing_then_black_matches_the_reference(self):
        w, h = 768, 280
        black, white = bytes(w * h * 3), b"\xff" * (w * h * 3)
        made = [(w, h, white if i % 2 else black) for i in range(12)] + [(w, h, black)] * 60
        lines = self.check_guard(self.frames(made), [], 12)
        self.assertEqual(lines[-1]["flashes"], 1)
        self.assertEqual(lines[-1]["guard_active"], 0)
        self.assertEqual(lines[1]["result"], 1)

    def test_limits_are_clamped(self):
        ramp = [(5, 3, bytes((i * 40 + j) % 256 for j in range(45))) for i in range(8)]
        paths = self.frames(ramp)
        self.check_guard(paths, ["--limit", "300"], 255)
        self.check_guard(paths, ["--limit", "3"], 3)
        lines = self.check_guard(paths, ["--limit", "-5"], 0)
        self.assertEqual([line["frames"] for line in lines], [0] * 8)

    def test_blend_across_sizes_and_holding(self):
        made = [(3, 2, bytes(range(i, i + 18))) for i in (0, 100)] + \
                [(2, 2, bytes(range(200, 212)))] + [(2, 2, bytes([9] * 12)), (2, 2, bytes([51] * 12))]
        paths = self.frames(made)
        rc, lines, err = run("blend", "--out", self.out, *paths)
        self.assertEqual(rc, 0, err)
        self.assertEqual([line["result"] for line in lines], [0, 1, 0, 1, 1])
        self.assertEqual(read_ppm(os.path.join(self.out, "FIELD001.ppm"))[2],
                         mean_bytes(made[1][2], made[0][2]))
        self.assertEqual(read_ppm(os.path.join(self.out, "FIELD004.ppm"))[2],
                         mean_bytes(made[4][2], made[3][2]))
        # Holding from the first frame never primes.
        rc, lines, err = run("blend", "--holding-from", "0", "--out", self.out, *paths)
        self.assertEqual([line["result"] for line in lines], [0] * 5)

    def test_bad_files_end_the_run(self):
        good = self.frames([(2, 1, bytes(6))])[0]
        cases = {"p3.ppm": b"P3\n2 1\n255\n0 0 0 0 0 0\n", "short.ppm": b"P6\n2 2\n255\n" + bytes(11),
                 "header.ppm": b"P6\n2\n", "empty.ppm": b""}
        for name, data in cases.items():
            bad = os.path.join(self.dir, name)
            with open(bad, "wb") as f:
                f.write(data)
            for cmd in ("blend", "guard"):
                rc, lines, err = run(cmd, "--out", self.out, good, bad)
                self.assertEqual(rc, 2, name)
                self.assertEqual(lines, [], name)
                self.assertEqual(len(err.splitlines()), 1, name)
                self.assertIn(name, err)
        rc, _, err = run("blend", good)
        self.assertEqual(rc, 2)
        self.assertIn("--out", err)


@unittest.skipUnless(PLAYER, "no player given")
class PlayerFields(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        fields = os.path.join(d, "fields")
        env = dict(os.environ, HOME=d, XDG_DATA_HOME=d, XDG_CONFIG_HOME=d)
        env.pop("CDI_PLAYER_CONFIG_PATH", None)
        player, rom, cue = PLAYER
        r = subprocess.run([player, rom, "--disc", cue, "--input-script", "96:12", "--capture-out", fields,
                            "--capture-from", "99", "--capture-to", "110"], env=env, capture_output=True,
                           text=True, timeout=300)
        assert r.returncode == 0, r.stdout + r.stderr
        cls.paths = [os.path.join(fields, "frame_%06d.ppm" % n) for n in range(99, 111)]
        cls.pixels = [read_ppm(p)[2] for p in cls.paths]
        cls.dir = d

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def out(self, name, i):
        return read_ppm(os.path.join(self.dir, name, os.path.basename(self.paths[i])))[2]

    def test_the_cursor_moves(self):
        self.assertGreater(len({p for p in self.pixels}), 1)

    def test_blend_is_the_mean_of_each_field_and_the_last(self):
        rc, lines, err = run("blend", "--out", os.path.join(self.dir, "plain"), *self.paths)
        self.assertEqual(rc, 0, err)
        self.assertEqual([line["result"] for line in lines], [0] + [1] * 11)
        self.assertEqual(self.out("plain", 0), self.pixels[0])
        for k in range(1, 12):
            self.assertEqual(self.out("plain", k), mean_bytes(self.pixels[k], self.pixels[k - 1]), k)

    def test_holding_blends_against_one_field(self):
        rc, lines, err = run("blend", "--holding-from", "2", "--out", os.path.join(self.dir, "held"), *self.paths)
        self.assertEqual(rc, 0, err)
        self.assertEqual([line["result"] for line in lines], [0] + [1] * 11)
        for k in range(2, 12):
            self.assertEqual(self.out("held", k), mean_bytes(self.pixels[k], self.pixels[1]), k)

    def test_a_steady_picture_is_never_damped(self):
        rc, lines, err = run("guard", "--out", os.path.join(self.dir, "guard"), *self.paths)
        self.assertEqual(rc, 0, err)
        self.assertEqual([line["result"] for line in lines], [0] * 12)
        self.assertEqual(lines[-1]["frames"], 12)
        for k in range(12):
            self.assertEqual(self.out("guard", k), self.pixels[k], k)


if __name__ == "__main__":
    unittest.main(verbosity=2)
