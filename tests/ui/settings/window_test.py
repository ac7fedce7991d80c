#!/usr/bin/python3
"""The Settings page in the window, each run on its own server: the CD-i
columns through the demo host (frame log rectangles, panel borders in a
shot), and the BIOS road through the real player (Browse answered by a fake
zenity, then Clear and the aspect button), read back from "player.cfg" and
the "bios.cfg" sidecar beside the executable."""
import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase, fake_tool, ini_value, left_border_share, window  # noqa: E402

XRUN, HOST, PLAYER, ROM, CUE, ASSETS = sys.argv[1:7]
del sys.argv[1:7]
CDI_BORDER = (39, 68, 76)  # the CD-i palette's border slot

FAKE_ZENITY = """#!/bin/sh
printf '%s\\n' "$FAKE_ANSWER"
"""


class DemoColumns(ScratchCase):
    def test_cdi_columns(self):
        log, shot = self.path("F"), self.path("s.png")
        disc = self.write_disc()
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=view:settings;wait:4;shot:%s;quit" % shot, "--", HOST,
                            "--host", "cdi", "--config", self.dir, "--disc", disc, "--disc-status", "1",
                            "--bios", "ok", "--frame-log", log], capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        last = [f for f in frames if f["view"] == 1][-1]
        left, right, system = (window(last, n) for n in ("set_l", "set_r", "set_r_system"))
        self.assertTrue(left and right and system, [w["name"] for w in last["windows"]])
        self.assertLess(left["x"] + left["w"], right["x"])  # video left of audio
        self.assertAlmostEqual(system["x"], right["x"], delta=1)
        self.assertGreaterEqual(system["y"], right["y"] + right["h"])  # system under audio
        self.assertNotEqual(left["h"], 240)  # the window-size offer: auto height
        # The bordered video and system panels: along their left edges (three
        # pixels wide, 20 rows clear of the rounded corners) nearly every row
        # carries the border colour.
        image = png_probe.open_rgb(shot)
        for name in ("disp", "system"):
            box = window(last, name)
            self.assertIsNotNone(box, name)
            self.assertGreater(left_border_share(image, box, CDI_BORDER), 0.9, name)


class PlayerBiosRoad(ScratchCase):
    def setUp(self):
        super().setUp()
        d = self.dir
        self.exe = self.path("orvane-pellin")
        shutil.copy(PLAYER, self.exe)
        shutil.copytree(ASSETS, self.path("assets"))
        shutil.copy(ROM, self.path("cdi.rom"))
        self.picked = self.path("picked.rom")
        shutil.copy(ROM, self.picked)
        with open(CUE) as f:
            cue = f.read()
        shutil.copy(os.path.join(os.path.dirname(CUE), cue.split('"')[1]), d)
        with open(self.path("demo.cue"), "w") as f:
            f.write(cue)
        fake_tool(self.path("bin"), "zenity", FAKE_ZENITY)
        self.cfg = self.path("player.cfg")

    def player(self, script):
        r = subprocess.run([XRUN, "--path", self.path("bin"), "--env", "FAKE_ANSWER=" + self.picked,
                            "--env", "REZ_SCRIPT=" + script, "--env", "CDI_PLAYER_CONFIG_PATH=" + self.cfg,
                            "--", self.exe, self.path("cdi.rom"),
                            "--disc", self.path("demo.cue"), "--launcher"],
                           capture_output=True, text=True, timeout=240)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        self.assertNotIn("unknown item", r.stderr)
        return r

    def test_browse_then_clear_and_aspect(self):
        self.player("view:settings;wait:3;click-item:system.bios_browse;wait:10;quit")
        self.assertEqual(ini_value(self.cfg, "assets", "bios"), self.picked)
        with open(self.path("bios.cfg"), "rb") as f:
            self.assertEqual(f.read(), self.picked.encode() + b"\n")
        fit = ini_value(self.cfg, "display", "fit_to_screen")
        self.assertIn(fit, ("true", "false"))

        self.player("view:settings;wait:3;click-item:system.bios_clear;wait:3;click-item:video.aspect;wait:3;quit")
        self.assertEqual(ini_value(self.cfg, "assets", "bios"), "")
        self.assertEqual(ini_value(self.cfg, "display", "fit_to_screen"), "false" if fit == "true" else "true")


if __name__ == "__main__":
    unittest.main(verbosity=2)
