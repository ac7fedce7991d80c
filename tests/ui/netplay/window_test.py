#!/usr/bin/python3
"""The netplay mode and sign-in pages under Xvfb through the demo host and
its frame log; each run starts its own server."""
import json
import os
import shutil
import subprocess
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
NOT_IN_BUILD = "Online play is not available in this build."


class NetplayWindow(ScratchCase):
    def run_host(self, script, *flags):
        log = self.path("F")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--config", self.dir,
                            "--frame-log", log, *flags], capture_output=True, text=True, timeout=180)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def test_cdi_mode_page_has_no_online_play(self):
        shot = self.path("a.png")
        r, frames = self.run_host("view:netplay_mode;wait:3;shot:%s;quit" % shot, "--host", "cdi")
        self.assertIn("result=1", r.stdout)
        np = frames[-1]["fields"]["np"]
        self.assertEqual(frames[-1]["view"], 8)
        self.assertFalse(np["card"]["enabled"])
        self.assertEqual(np["card"]["text"], NOT_IN_BUILD)
        self.assertEqual(np["card"]["line"], "")
        self.assertEqual(np["calls"], [])
        if shutil.which("pngcheck"):
            subprocess.run(["pngcheck", "-q", shot], check=True)
        with Image.open(shot) as image:
            self.assertEqual(image.size, (1100, 880))

    def test_checking_card_then_sign_in_moves_to_the_list(self):
        with open(self.path("state"), "w") as f:
            f.write("sign_in_state = 1\nsign_in_available = 1\n@450 sign_in_state = 2\n")
        _, frames = self.run_host("view:netplay_mode;wait:400;click-item:np.online;wait:100;quit",
                                  "--host", "fake-netplay", "--netplay-state", self.path("state"))
        mode = [f for f in frames if f["view"] == 8]
        self.assertTrue(mode)
        start = mode[0]["fields"]["np"]["clock"]
        for f in mode:
            np = f["fields"]["np"]
            self.assertEqual(np["card"]["enabled"], np["clock"] - start > 5.0, f["frame"])
        self.assertTrue(mode[-1]["fields"]["np"]["card"]["enabled"])
        for f in frames:
            if f["view"] in (8, 9):
                self.assertEqual(f["fields"]["np"]["calls"].count("poll()"), 1, f["frame"])
        # The first frame the sign-in page reads state 2 ends on the list.
        signin = [f for f in frames if f["frame"] < 450 and f["view"] == 9]
        self.assertTrue(signin)
        moved = [f for f in frames if f["frame"] == 450][0]
        self.assertEqual(moved["view"], 3)
        self.assertEqual(moved["fields"]["np"]["mode"], 2)
        self.assertEqual(moved["fields"]["np"]["status"], "Connecting to lobby server…")


if __name__ == "__main__":
    unittest.main()
