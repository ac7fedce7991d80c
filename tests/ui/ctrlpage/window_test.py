#!/usr/bin/python3
"""The controller page and the Assist page under Xvfb through the demo host,
one run per host: the CD-i sections (frame log windows, their borders in a
shot), the snes sections, and the PlayStation Assist page followed by a
fast-forward preset on the controller page, read back with --print-settings."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase, frame_log, left_border_share, printed_settings, window  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
CDI_BORDER = (39, 68, 76)  # the CD-i palette's border slot (launcher_theme.cpp)
SECTIONS = ("host_controller", "cfg_src", "cfg_pak", "cfg_mouse", "cfg_motion", "cfg_camera", "cfg_binds",
            "cfg_zapper", "cfg_assist_binds")


def sections(frame):
    """The page's sections drawn in the frame, top to bottom."""
    drawn = [(window(frame, s), s) for s in SECTIONS]
    return [s for w, s in sorted((w["y"], s) for w, s in drawn if w)]


class ControllerPage(ScratchCase):
    def run_host(self, script, *args, screen=None):
        log = self.path("F")
        cmd = [XRUN] + (["--screen", screen] if screen else [])
        r = subprocess.run(cmd + ["--env", "REZ_SCRIPT=" + script, "--", HOST, "--config", self.dir,
                                  "--frame-log", log] + list(args), capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("unknown item", r.stderr)
        frames = frame_log(log)
        self.assertTrue(frames, r.stderr)
        return r, frames

    def test_cdi_sections_and_borders(self):
        shot = self.path("s.png")
        _, frames = self.run_host("view:controller;wait:3;shot:%s;quit" % shot, "--host", "cdi")
        last = frames[-1]
        self.assertEqual(last["view"], 2)
        self.assertEqual(sections(last), ["cfg_src", "cfg_mouse", "cfg_binds"])
        image = png_probe.open_rgb(shot)
        for name in ("cfg_src", "cfg_mouse", "cfg_binds"):
            box = window(last, name)
            self.assertGreater(left_border_share(image, box, CDI_BORDER), 0.9, name)

    def test_snes_sections(self):
        _, frames = self.run_host("view:controller;wait:3;quit", "--host", "snes")
        self.assertEqual(sections(frames[-1]),
                         ["cfg_src", "cfg_mouse", "cfg_motion", "cfg_binds", "cfg_zapper", "cfg_assist_binds"])

    def test_psx_assist_page_then_a_preset(self):
        # The page is taller than the default screen; the pointer must reach
        # the preset.
        r, frames = self.run_host("view:assist_tools;wait:3;size:1100x1900;view:controller;wait:4;"
                                  "click-item:assist.preset.3;wait:2;quit",
                                  "--host", "psx", "--fast-forward", "10,50,10", "--print-settings",
                                  screen="1920x2000")
        assist = [f for f in frames if f["view"] == 5][-1]
        self.assertIsNotNone(window(assist, "assist_tools_page"), assist["windows"])
        self.assertIn("assist.assist_binds", [i["name"] for i in assist["items"]])
        self.assertEqual(printed_settings(r.stdout)["ff_speed"], "30")


if __name__ == "__main__":
    unittest.main(verbosity=2)
