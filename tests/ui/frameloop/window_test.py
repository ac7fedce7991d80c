#!/usr/bin/python3
"""Window runs of the frame loop through xrun and the demo host: smoke
frames with the boot marks, and the backdrop of three themes on screen."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase, result_line  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
MARKS = ["rui:backend_run:begin", "rui:imgui_gl_ready", "rui:textures_loaded", "rui:fonts_built",
         "rui:first_swap", "rui:action_requested", "rui:input_closed", "rui:backend_closed"]
FLAG_LINE = "[rui] no flag sheet at assets/img/flags.png; flags fall back to the emoji provider"


def xrun(args, timeout=120):
    return subprocess.run([XRUN, *args], capture_output=True, text=True, timeout=timeout)


class FrameLoopWindow(ScratchCase):

    def test_smoke_frames_and_boot_marks(self):
        log = os.path.join(self.dir, "F")
        r = xrun(["--env", "REZ_SMOKE_FRAMES=3", "--env", "REZ_BOOT_TIMING=1", "--",
                  HOST, "--host", "cdi", "--frame-log", log])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(result_line(r.stdout).startswith("result=1 "), r.stdout)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertEqual([f["frame"] for f in frames], [1, 2, 3])
        marks = [line.split()[-1] for line in r.stderr.splitlines() if line.startswith("[boot-timing]")]
        ours = [m for m in marks if m in MARKS]
        self.assertEqual(ours, MARKS, r.stderr)
        self.assertEqual(r.stderr.splitlines().count(FLAG_LINE), 1)

    def shot(self, system):
        path = os.path.join(self.dir, "c.png")
        r = xrun(["--env", "REZ_SCRIPT=wait:3;shot:%s;quit" % path, "--", HOST, "--system", system])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(subprocess.run(["pngcheck", "-q", path]).returncode, 0)
        return png_probe.open_rgb(path)

    def test_backdrops_of_three_themes(self):
        cdi = self.shot("PHILIPS CD-I")
        px = cdi.load()
        w, h = cdi.size
        for x in (10, w // 2, w - 10):
            below = px[x, 120]
            for y in range(0, 60):
                top = px[x, y]
                self.assertGreater(top[1], below[1], (x, y))
                # The accent (green-cyan) lifts green most.
                self.assertGreaterEqual(top[1] - below[1], top[0] - below[0], (x, y))
            rows = [px[x, y] for y in (400, 401, 402)]
            for a in rows:
                self.assertTrue(png_probe.near(a, rows[0], 1), (x, rows))

        nes = self.shot("NINTENDO ENTERTAINMENT SYSTEM")
        px = nes.load()
        # Beside the Home panels: the window's padding at both edges.
        for x in (10, nes.width - 10):
            for y in range(300, 600, 3):
                line, before, after = sum(px[x, y]), sum(px[x, y - 1]), sum(px[x, y + 1])
                self.assertLess(line, before, (x, y))
                self.assertLess(line, after, (x, y))

        dc = self.shot("SEGA DREAMCAST")
        cx, cy = 0.81 * dc.width, 0.47 * dc.height
        box = (cx - 40, cy - 40, 80, 80)
        tinted = [p for p in png_probe.box_pixels(dc, box) if p[0] > p[2] + 2]
        self.assertGreater(len(tinted), 20, "the spiral's accent (orange) near its centre")
        corner = [p for p in png_probe.box_pixels(dc, (0, 300, 80, 80)) if p[0] > p[2] + 2]
        self.assertEqual(corner, [], "no spiral on the left")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
