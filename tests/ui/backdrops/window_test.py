#!/usr/bin/python3
"""Window runs of the loading screen (loading_demo) and of the console
backdrops (the demo host), each through xrun: the script's quit turns into
cancel and the callback's value; the window's width and place, the image
and bar boxes; the PS2, GameCube and PSP backdrops on screen."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
DEMO = sys.argv.pop(1)
HOST = sys.argv.pop(1)
IMAGE_RGB = (200, 30, 40)


def xrun(env, args, timeout=120):
    cmd = [XRUN]
    for name, value in env.items():
        cmd += ["--env", "%s=%s" % (name, value)]
    return subprocess.run(cmd + ["--", *args], capture_output=True, text=True, timeout=timeout)


def counts(stdout):
    line = next(l for l in stdout.splitlines() if l.startswith("result="))
    return dict(part.split("=") for part in line.split())


def read_log(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [json.loads(line) for line in f]


def named(entries, name):
    return next((e for e in entries if e["name"] == name), None)


class LoadingWindow(ScratchCase):

    def test_script_quit_cancels_and_the_callback_ends_it(self):
        image = self.path("I.png")
        Image.new("RGB", (440, 480), IMAGE_RGB).save(image)
        shot, log = self.path("l.png"), self.path("F")
        r = xrun({"REZ_LOADING_SCRIPT": "wait:3;shot:%s;quit" % shot},
                 [DEMO, "--ticks", "100000", "--result", "7", "--image", image, "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        c = counts(r.stdout)
        self.assertEqual(c["result"], "7")
        self.assertGreaterEqual(int(c["cancels"]), 1)
        self.assertEqual(subprocess.run(["pngcheck", "-q", shot]).returncode, 0)
        im = png_probe.open_rgb(shot)
        self.assertEqual(im.size, (760, 540))

        frames = read_log(log)
        self.assertGreaterEqual(len(frames), 4)
        last = frames[-1]
        self.assertIsNone(last["view"], "the hook gets a null model")
        win = named(last["windows"], "##game_startup")
        self.assertIsNotNone(win, last)
        self.assertEqual(win["w"], 560)
        self.assertAlmostEqual(win["x"] + win["w"] / 2, 380, delta=1)
        self.assertAlmostEqual(win["y"] + win["h"] / 2, 270, delta=1)
        pic = named(last["items"], "loading.image")
        self.assertEqual((pic["w"], pic["h"]), (220, 240))
        inner = (pic["x"] + 2, pic["y"] + 2, pic["w"] - 4, pic["h"] - 4)
        self.assertGreater(png_probe.fraction_near(im, IMAGE_RGB, 3, inner), 0.99)
        bar = named(last["items"], "loading.bar")
        self.assertEqual(bar["h"], 12)
        # Full width: the same padding on both sides.
        self.assertAlmostEqual(win["x"] + win["w"] - (bar["x"] + bar["w"]), bar["x"] - win["x"], delta=1)
        box = (bar["x"], bar["y"], bar["w"], bar["h"])
        # The moving segment in the bar's fill colour, saturated against the frame.
        self.assertGreater(png_probe.saturated_fraction(im, box, 0.8, 0.6), 0.02)
        self.assertIsNotNone(named(last["items"], "loading.cancel"))

    def test_narrow_window_and_an_immediate_end(self):
        log = self.path("N")
        r = xrun({"REZ_LOADING_SCRIPT": "size:400x540;wait:3;quit"},
                 [DEMO, "--ticks", "100000", "--result", "3", "--no-title", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(counts(r.stdout)["result"], "3")
        win = named(read_log(log)[-1]["windows"], "##game_startup")
        self.assertEqual(win["w"], 368)
        self.assertAlmostEqual(win["x"] + win["w"] / 2, 200, delta=1)

        # A callback that ends at its first call: its value, nothing drawn.
        log = self.path("E")
        r = xrun({}, [DEMO, "--ticks", "1", "--result", "5", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(counts(r.stdout), {"result": "5", "calls": "1", "cancels": "0"})
        self.assertEqual(read_log(log), [])

    def shot(self, system):
        path = self.path("c.png")
        r = xrun({"REZ_SCRIPT": "wait:3;shot:%s;quit" % path}, [HOST, "--system", system])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(subprocess.run(["pngcheck", "-q", path]).returncode, 0)
        return png_probe.open_rgb(path)

    def test_console_backdrops(self):
        ps2 = self.shot("PLAYSTATION 2")
        w, h = ps2.size
        for box in ((0, 0, 12, 12), (w - 12, 0, 12, 12), (0, h - 12, 12, 12), (w - 12, h - 12, 12, 12)):
            self.assertTrue(all(max(p) <= 12 for p in png_probe.box_pixels(ps2, box)), ("vignette", box))
        centre = (w / 2 - 100, h / 2 - 100, 200, 200)
        glow = [p for p in png_probe.box_pixels(ps2, centre) if sum(p) < 150 and p[2] >= p[0] + 8]
        self.assertGreater(len(glow), 50, "the glow's blue between the towers")

        for system in ("NINTENDO GAMECUBE", "PSP"):
            im = self.shot(system)
            w, h = im.size
            self.assertGreater(png_probe.fraction_near(im, (13, 10, 29), 3, (0, 0, 4, 4)), 0.99, system)
            centre = (w / 2 - 80, h / 2 - 80, 160, 160)
            teal = [p for p in png_probe.box_pixels(im, centre) if p[1] >= p[0] + 15 and p[2] >= p[0] + 15]
            self.assertGreater(len(teal), 200, system)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
