#!/usr/bin/python3
"""The mod option widgets in the window: one demo-host run over the fake mod
provider with the probe window, a click on the boolean option and a folder
pick answered by a fake zenity; read back from the call log, the frame log
and one shot."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import fake_tool  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
PROBE = "##mod_widgets_probe"
ACCENT = (46, 125, 255)  # the psx theme's accent
FAKE_ZENITY = """#!/bin/sh
printf '%s\\n' "$FAKE_ANSWER"
"""


class ModWidgetsWindow(unittest.TestCase):
    def test_probe_click_and_folder_pick(self):
        with tempfile.TemporaryDirectory() as tmp:
            t = os.path.realpath(tmp)
            bin_dir, pack = os.path.join(t, "bin"), os.path.join(t, "pack")
            fake_tool(bin_dir, "zenity", FAKE_ZENITY)
            os.mkdir(pack)
            shot, log, calls = (os.path.join(t, n) for n in ("a.png", "F", "calls"))
            script = "wait:3;shot:%s;click-item:modopt.flag;wait:3;click-item:files.pack;wait:3;quit" % shot
            r = subprocess.run([XRUN, "--path", bin_dir, "--env", "FAKE_ANSWER=" + pack, "--env", "REZ_SCRIPT=" + script,
                                "--", HOST, "--host", "fake-all", "--mod-widgets-probe", "--config", t,
                                "--frame-log", log, "--call-log", calls],
                               capture_output=True, text=True, timeout=180)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(log) as f:
                frames = [json.loads(line) for line in f]
            with open(calls) as f:
                lines = f.read().splitlines()

            # The probe window is drawn with its named items and shows in the shot.
            first = frames[2]  # the shot follows this frame; the probe has its full height
            box = [w for w in first["windows"] if w["name"] == PROBE]
            self.assertEqual(len(box), 1, first["windows"])
            names = {i["name"] for i in first["items"]}
            for want in ("modopt.flag", "modopt.mode", "modopt.name", "modopt.path", "modopt.keys", "modopt.count",
                         "files.pack", "files.data", "files.extra"):
                self.assertIn(want, names)
            self.assertNotIn("files.internal", names)
            self.assertEqual(subprocess.run(["pngcheck", "-q", shot]).returncode, 0)
            image = png_probe.open_rgb(shot)
            b = box[0]
            self.assertEqual((b["x"], b["y"], b["w"]), (40, 40, 860))
            self.assertGreater(b["h"], 300)
            rect = (b["x"], b["y"], b["w"], b["h"])
            inside = image.getpixel((b["x"] + 12, b["y"] + b["h"] - 12))
            self.assertGreater(png_probe.fraction_near(image, inside, 2, rect), 0.4)
            self.assertEqual(image.getpixel((b["x"] + b["w"] - 12, b["y"] + 12)), inside)
            # The Files heading is drawn in the theme's accent inside the box.
            self.assertIsNotNone(png_probe.find_near(image, ACCENT, 2, rect))

            # The boolean's click went to set_option; the folder pick to
            # set_resource_path, with the verified message.
            self.assertIn("set_option fake.pkg fake.feature flag true", lines)
            self.assertIn("set_resource_path fake.pkg fake.feature pack " + pack, lines)
            self.assertEqual(len([c for c in lines if c.startswith("set_")]), 2, lines)
            messages = [f["fields"]["play"]["mod_message"] for f in frames]
            self.assertIn("Texture folder verified. Changes apply on PLAY.", messages)
            self.assertEqual(messages[0], "")

    def test_flags_need_the_fake_host(self):
        for flags in (["--call-log", "/dev/null"], ["--mod-widgets-probe"]):
            r = subprocess.run([HOST, "--host", "psx", *flags], capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 2, flags)
            self.assertIn("--host fake-all", r.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
