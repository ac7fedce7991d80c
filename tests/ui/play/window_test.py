#!/usr/bin/python3
"""Play under Xvfb through the demo host and its frame log; each run starts
its own server. A plain launch, a cancelled preparation, a close during a
slow commit, and an automatic preparation on Home."""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
CDI_BACKGROUND = (6, 11, 15)
MODAL = "Preparing game##launch_commit"


class PlayWindow(ScratchCase):
    def setUp(self):
        super().setUp()
        self.write_disc()

    def run_host(self, script, *flags):
        log = self.path("F")
        started = time.monotonic()
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "cdi", "--config", self.dir,
                            "--disc", self.path("d.cue"), "--disc-status", "1", "--bios", "ok", "--frame-log", log,
                            *flags], capture_output=True, text=True, timeout=120)
        elapsed = time.monotonic() - started
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        r.result = [line for line in r.stdout.splitlines() if line.startswith("result=")]
        self.assertEqual(len(r.result), 1, r.stdout)
        r.result = r.result[0]
        return r, frames, elapsed

    def test_plain_launch(self):
        r, frames, _ = self.run_host("wait:2;play", "--mods", "commit")
        self.assertIn("[dbg] Play requested through the normal button action", r.stderr)
        self.assertEqual(r.result, "result=0 path=" + self.path("d.cue"))
        states = [f["launch_state"] for f in frames]
        # The script presses after the frame is logged, so the log sees the
        # gate's next two steps on consecutive frames.
        i = states.index(2)
        self.assertEqual(states[i + 1], 3)
        self.assertTrue(all(s == 0 for s in states[:i - 1]), states)
        self.assertEqual(frames[-1]["exit_request"], 1)
        self.assertTrue(all(f["exit_request"] == 0 for f in frames[:-1]))
        self.assertTrue(all(not f["popups"] for f in frames))

    def test_cancel_from_the_modal(self):
        shot = self.path("p.png")
        r, frames, _ = self.run_host("play;wait:4;shot:%s;click-item:jobs.cancel;wait:40;quit" % shot,
                                     "--mods", "progress:4000")
        modal = [f for f in frames if MODAL in f["popups"] and any(w["name"] == MODAL for w in f["windows"])]
        self.assertTrue(modal, r.stderr)
        window = [w for w in modal[-1]["windows"] if w["name"] == MODAL][0]
        self.assertEqual(window["w"], 420)
        self.assertAlmostEqual(window["x"] + window["w"] / 2, 550, delta=1)
        self.assertAlmostEqual(window["y"] + window["h"] / 2, 440, delta=1)
        self.assertTrue(any(f["fields"]["play"]["launch"]["cancel_requested"] for f in modal))
        # The shot came before the click: the box of the last frame without
        # a cancel.
        before = [f for f in modal if not f["fields"]["play"]["launch"]["cancel_requested"]][-1]
        box = [(w["x"], w["y"], w["w"], w["h"]) for w in before["windows"] if w["name"] == MODAL][0]
        image = png_probe.open_rgb(shot)
        inner = (box[0] + 4, box[1] + 4, box[2] - 8, box[3] - 8)
        self.assertGreater(png_probe.fraction_near(image, CDI_BACKGROUND, 3, inner), 0.6)
        last = frames[-1]
        self.assertEqual(last["fields"]["play"]["mod_message"], "Preparation canceled.")
        self.assertEqual(last["view"], 4)
        self.assertEqual(last["launch_state"], 0)
        self.assertFalse(any(w["name"] == MODAL for w in last["windows"]))
        self.assertEqual(r.result, "result=1 path=")

    def test_close_during_a_slow_commit(self):
        r, frames, elapsed = self.run_host("play;wait:2;quit", "--mods", "slow:2000")
        pending = [f for f in frames if f["fields"]["play"]["launch"]["close_pending"]]
        self.assertTrue(pending, r.stderr)
        self.assertTrue(all(MODAL in f["popups"] for f in pending))
        self.assertFalse(any("Cancel" in i["name"] or i["name"] == "jobs.cancel" for f in frames for i in f["items"]))
        self.assertEqual(r.result, "result=1 path=")
        self.assertGreaterEqual(elapsed, 2.0)

    def test_automatic_preparation_on_home(self):
        r, frames, _ = self.run_host("wait:200;quit", "--mods", "auto-progress:1500")
        opened = [i for i, f in enumerate(frames) if MODAL in f["popups"]]
        self.assertTrue(opened, r.stderr)
        # One run of consecutive frames, then 120 more frames without it.
        self.assertEqual(opened, list(range(opened[0], opened[-1] + 1)))
        after = frames[opened[-1] + 1:]
        self.assertGreaterEqual(len(after), 120)
        self.assertTrue(all(MODAL not in f["popups"] for f in after))
        self.assertEqual(after[0]["fields"]["play"]["mod_message"], "")
        self.assertEqual(after[0]["view"], 0)
        self.assertEqual(r.result, "result=1 path=")


if __name__ == "__main__":
    unittest.main(verbosity=2)
