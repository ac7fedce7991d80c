#!/usr/bin/python3
"""The PlayStation settings pages under Xvfb, in the demo host's fake-all
host with a checked disc: the tabs of the first Settings frame, a click at the
"Display" tab's centre taken from that run's frame log, the Display page's
cards in two columns and the preset header's two buttons in its shot; then,
with the PGXP feature and a provider that refuses its third write, the PGXP
tab and a Best preset stopped after two writes with the provider's error."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase, frame_log, window as card  # noqa: E402
import unittest  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
TABS = ["psx.tab.general", "psx.tab.display", "psx.tab.pgxp", "psx.tab.hotkeys"]


def item(frame, name):
    return next((i for i in frame["items"] if i["name"] == name), None)


class PsxPages(ScratchCase):
    def run_host(self, name, script, *flags):
        log, calls = self.path(name + ".log"), self.path(name + ".calls")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "fake-all",
                            "--config", self.dir, "--disc", self.disc, "--disc-status", "1",
                            "--resolutions", "1,2,4,1080", "--frame-log", log, "--call-log", calls, *flags],
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr[-3000:])
        self.assertNotIn("unknown item", r.stderr)
        with open(calls) as f:
            writes = [line.rstrip("\n") for line in f if line.startswith("set_")]
        return [f for f in frame_log(log) if f["view"] == 1], writes

    def check_png(self, path):
        self.assertEqual(subprocess.run(["pngcheck", "-q", path]).returncode, 0, path)
        image = png_probe.open_rgb(path)
        self.assertEqual(image.size, (1100, 880))
        return image

    def test_tabs_cards_and_preset_header(self):
        self.disc = self.write_disc()
        g, d = self.path("g.png"), self.path("d.png")
        frames, writes = self.run_host("g", "view:settings;wait:3;shot:%s;quit" % g)
        self.check_png(g)
        last = frames[-1]
        self.assertEqual([t for t in TABS if item(last, t)], ["psx.tab.general", "psx.tab.display", "psx.tab.hotkeys"])
        self.assertTrue(card(last, "System") and card(last, "Audio") and card(last, "Input"))
        self.assertEqual(writes, [])

        tab = item(last, "psx.tab.display")
        x, y = int(tab["x"] + tab["w"] / 2), int(tab["y"] + tab["h"] / 2)
        frames, writes = self.run_host("d", "view:settings;wait:3;click:%d,%d;wait:3;shot:%s;quit" % (x, y, d))
        image = self.check_png(d)
        last = frames[-1]
        display, picture, effects = card(last, "Display"), card(last, "Image"), card(last, "Effects")
        self.assertTrue(display and picture and effects, [w["name"] for w in last["windows"]])
        # Two columns: "Display" on the left, "Image" with "Effects" below it on the right.
        self.assertLess(display["x"] + display["w"], picture["x"] + 1)
        self.assertEqual(picture["x"], effects["x"])
        self.assertEqual(display["y"], picture["y"])
        self.assertGreaterEqual(effects["y"], picture["y"] + picture["h"])
        self.assertEqual(writes, [])

        # The header's buttons: each box mostly one fill, unlike the page above it.
        for name in ("psx.preset_faithful", "psx.preset_best"):
            b = item(last, name)
            self.assertIsNotNone(b, name)
            self.assertLess(b["y"] + b["h"], display["y"])
            fill = image.getpixel((int(b["x"]) + 3, int(b["y"]) + 3))
            self.assertGreater(png_probe.fraction_near(image, fill, 2, (b["x"], b["y"], b["w"], b["h"])), 0.5, name)
            above = image.getpixel((int(b["x"] + b["w"] / 2), int(b["y"]) - 3))
            self.assertFalse(png_probe.near(fill, above, 6), (name, fill, above))

    def test_pgxp_tab_and_a_refused_preset(self):
        self.disc = self.write_disc()
        script = ("view:settings;wait:3;click-item:psx.tab.display;wait:3;click-item:psx.preset_best;wait:3;quit")
        frames, writes = self.run_host("p", script, "--pgxp", "--refuse", "3")
        self.assertEqual([t for t in TABS if item(frames[-1], t)], TABS)
        self.assertEqual(writes, [
            "set_option psx.enhancement.image-filtering image-filtering smoothing smooth",
            "set_option psx.enhancement.image-filtering image-filtering texture_filtering bilinear",
            "set_option psx.enhancement.image-filtering image-filtering fmv_filtering bicubic",
        ])
        self.assertEqual(frames[-1]["fields"]["play"]["mod_message"], "The fake provider refused.")

    def test_flags_need_the_fake_host(self):
        for flags in (["--pgxp"], ["--refuse", "2"], ["--resolutions", "1,1080"]):
            r = subprocess.run([HOST, "--host", "psx", *flags], capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 2, flags)
            self.assertIn("--host fake-all", r.stderr)
        for flags in (["--refuse", "0"], ["--resolutions", "1,,2"], ["--resolutions", "x"]):
            r = subprocess.run([HOST, "--host", "fake-all", *flags], capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 2, flags)
            self.assertIn("bad value of", r.stderr)


if __name__ == "__main__":
    unittest.main()
