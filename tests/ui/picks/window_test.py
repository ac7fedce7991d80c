#!/usr/bin/python3
"""The demo host's --pick in the window: a fake zenity that answers (the
callback's path on stderr), no dialog tool at all (the built-in browser's
popup, driven by the script and read back from the frame log and a shot)."""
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
CDI_WARN = (245, 178, 60)  # the CD-i theme's warn slot
MODAL = "##builtin_picker_modal"

FAKE_ZENITY = """#!/bin/sh
printf '%s\\n' "$FAKE_ANSWER"
"""


def xrun(args, timeout=120):
    return subprocess.run([XRUN, *args], capture_output=True, text=True, timeout=timeout)


class Pick(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = os.path.realpath(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def frames(self, log):
        with open(log) as f:
            return [json.loads(line) for line in f]

    def test_bad_pick_flag_exits_2(self):
        for form in ("1", "x,T,*.sav", ",T,*.sav"):
            r = subprocess.run([HOST, "--pick", form], capture_output=True, text=True, timeout=30)
            self.assertEqual(r.returncode, 2, form)
            self.assertIn("usage:", r.stderr)

    def test_both_roads(self):
        bin_dir, empty = self.path("bin"), self.path("empty")
        fake_tool(bin_dir, "zenity", FAKE_ZENITY)
        os.mkdir(empty)
        old = self.path("old.sav")
        open(old, "w").close()

        log = self.path("F1")
        r = xrun(["--path", bin_dir, "--env", "FAKE_ANSWER=" + old, "--env", "REZ_SCRIPT=wait:1;quit", "--",
                  HOST, "--pick", "1,Save it,*.sav", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("pick=%s\n" % old, r.stderr)
        self.assertFalse(self.frames(log)[0]["fields"]["picker"]["open"])

        # No tool on PATH: the browser takes the request; nothing is called
        # until it finishes.
        log = self.path("F2")
        r = xrun(["--path-only", empty, "--env", "REZ_SCRIPT=wait:1;quit", "--",
                  HOST, "--pick", "1,,*.sav", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("pick=", r.stderr)
        picker = self.frames(log)[-1]["fields"]["picker"]
        self.assertTrue(picker["open"])
        self.assertFalse(picker["overwrite_armed"])
        self.assertEqual((picker["selected"], picker["message"]), ("", ""))
        self.assertTrue(picker["folder"].startswith(tempfile.gettempdir()), picker["folder"])

    def test_save_pick_in_the_browser(self):
        """No dialog tool: the browser's popup takes a typed name, warns
        that the file exists, and the second press finishes the pick."""
        empty, shot, log = self.path("empty"), self.path("w.png"), self.path("F")
        os.mkdir(empty)
        old = self.path("old.sav")
        open(old, "w").close()
        script = ("wait:2;text:old.sav;wait:1;click-item:browser.accept;wait:2;shot:%s;"
                  "click-item:browser.accept;wait:2;quit" % shot)
        r = xrun(["--path-only", empty, "--env", "RECOMP_APPIMAGE_PATH=" + self.path("app.AppImage"),
                  "--env", "REZ_SCRIPT=" + script, "--", HOST, "--pick", "1,,*.sav", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("pick=%s\n" % old, r.stderr)
        frames = self.frames(log)
        self.assertEqual(frames[0]["fields"]["picker"]["folder"], self.dir)
        armed = [i for i, f in enumerate(frames) if f["fields"]["picker"]["overwrite_armed"]]
        self.assertTrue(armed, "warned after the first press")
        first = frames[armed[0]]
        self.assertIn(MODAL, first["popups"])
        self.assertEqual(first["fields"]["picker"]["selected"], "old.sav")
        self.assertEqual(first["fields"]["picker"]["message"],
                         "That file already exists. Press Overwrite to replace it.")
        last = frames[-1]
        self.assertNotIn(MODAL, last["popups"])
        self.assertFalse(last["fields"]["picker"]["open"])
        # The warning line is drawn in the theme's warn colour inside the
        # popup's box (taken from the frame the shot was taken after).
        box = [w for w in frames[armed[-1]]["windows"] if w["name"] == MODAL][0]
        image = png_probe.open_rgb(shot)
        self.assertEqual(box["w"], 720)
        rect = (box["x"], box["y"], box["w"], box["h"])
        self.assertIsNotNone(png_probe.find_near(image, CDI_WARN, 2, rect))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
