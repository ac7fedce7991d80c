#!/usr/bin/python3
"""The launcher frame under Xvfb through the demo host, each run on its own
server: a verified CD-i disc (header, accent line, PLAY's colours, a view
round trip, Backspace then Space pressing PLAY), and a failed disc (the
pointer held over the disabled PLAY shows its reason's tooltip)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
# The CD-i palette's accent and accent2 (launcher_theme.cpp).
ACCENT = (74, 218, 200)
ACCENT2 = (240, 193, 99)
PAD = 24  # the CD-i style's window padding


class FrameWindow(ScratchCase):
    def setUp(self):
        super().setUp()
        self.write_disc()

    def run_host(self, script, status):
        log = self.path("F")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--env", "REZ_NAV_ALWAYS=1", "--", HOST,
                            "--host", "cdi", "--config", self.dir, "--disc", self.path("d.cue"), "--disc-status",
                            str(status), "--bios", "ok", "--frame-log", log],
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def pngcheck(self, path):
        subprocess.run(["pngcheck", "-q", path], check=True)

    @staticmethod
    def item(frame, name):
        found = [i for i in frame["items"] if i["name"] == name]
        return found[0] if found else None

    def test_verified_disc(self):
        h, s = self.path("h.png"), self.path("s.png")
        r, frames = self.run_host("wait:3;shot:%s;view:settings;wait:2;shot:%s;view:dashboard;wait:2;"
                                  "key:backspace;key:space" % (h, s), 1)
        for p in (h, s):
            self.pngcheck(p)
        image = png_probe.open_rgb(h)
        play = self.item(frames[2], "footer.play")
        self.assertIsNotNone(play)
        self.assertEqual((play["w"], play["h"]), (210, 46))
        self.assertAlmostEqual(play["x"] + play["w"], 1100 - PAD, delta=1)
        # PLAY's body: the gradient runs from accent at the top; its middle row
        # away from the label is a mix of accent and accent_dim, so the top
        # row (below the outline) carries accent.
        top_row = (int(play["x"]) + 10, int(play["y"]) + 2, 40, 1)
        self.assertGreater(png_probe.fraction_near(image, ACCENT, 12, box=top_row), 0.5)
        # The accent line: the brightest rows between header and body carry accent2.
        body = [w for w in frames[2]["windows"] if "/body_" in w["name"]][0]
        found = png_probe.find_near(image, ACCENT2, 40, box=(PAD, int(body["y"]) - 40, 200, 40))
        self.assertIsNotNone(found)
        views = [f["view"] for f in frames]
        self.assertIn(1, views)
        self.assertEqual(views[-1], 0)
        self.assertIn(1, [f["launch_state"] for f in frames[-3:]] + [f["launch_state"] for f in frames])
        self.assertIn("result=0 path=" + self.path("d.cue"), r.stdout)
        self.assertNotIn("Play requested", r.stderr)

    def test_failed_disc_tooltip(self):
        shot = self.path("t.png")
        # PLAY: 210 x 46 with its right edge at the content edge and its top
        # 23.75 below the footer's top (92 above the content's end).
        x, y = 1100 - PAD - 105, 880 - PAD - 92 + 23.75 + 23
        r, frames = self.run_host("wait:3;click:%d,%d;wait:2;click:%d,%d;wait:40;shot:%s;quit"
                                  % (x - 300, y - 300, x, y, shot), 3)
        self.pngcheck(shot)
        play = self.item(frames[-1], "footer.play")
        self.assertTrue(play["x"] <= x <= play["x"] + play["w"] and play["y"] <= y <= play["y"] + play["h"])
        tips = [w for w in frames[-1]["windows"] if w["name"].startswith("##Tooltip")]
        self.assertTrue(tips, frames[-1]["windows"])
        tip = tips[0]
        self.assertLess(abs(tip["x"] - x), 400)
        self.assertLess(abs(tip["y"] - y), 200)
        self.assertEqual(frames[-1]["launch_state"], 0)
        # The tooltip's box differs from the backdrop under it.
        image = png_probe.open_rgb(shot)
        box = (int(tip["x"]) + 2, int(tip["y"]) + 2, 10, 4)
        self.assertLess(png_probe.fraction_near(image, (6, 11, 15), 3, box=box), 0.5)


if __name__ == "__main__":
    unittest.main(verbosity=2)
