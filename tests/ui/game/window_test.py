#!/usr/bin/python3
"""The game panel under Xvfb through the demo host, each run on its own
server: a verified CD-i disc (the title picture inside the gallery, the good
colour in the verdict line, the enlarged "Cover gallery" and its size), a
failed disc (the fixed red in the verdict line) and no disc with no dialog
tool (the muted verdict, the fallback row, the built-in browser choosing the
disc and the verdict that follows). Also the generated pictures themselves."""
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from PIL import Image  # noqa: E402
from window_case import ScratchCase, fake_tool, result_line  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
ASSETS = sys.argv.pop(1)

# The title picture's own colours (tools/mkart) and the CD-i theme's slots.
TITLE_ACCENT = (74, 218, 200)
TITLE_GOLD = (240, 193, 99)
GOOD = (70, 227, 155)
MUTED = (148, 177, 180)
VERDICT_RED = (241, 82, 82)  # (0.945, 0.322, 0.322)


def item(frame, name):
    found = [i for i in frame["items"] if i["name"] == name]
    return found[0] if found else None


def box(rect, grow=0):
    return (rect["x"] - grow, rect["y"] - grow, rect["w"] + 2 * grow, rect["h"] + 2 * grow)


class GameWindow(ScratchCase):
    def run_host(self, script, *flags, path_only=None, path=None):
        log = self.path("F")
        cmd = [XRUN, "--env", "REZ_SCRIPT=" + script]
        if path_only:
            cmd += ["--path-only", path_only]
        if path:
            cmd += ["--path", path]
        cmd += ["--", HOST, "--host", "cdi", "--config", self.dir, "--assets", ASSETS, "--bios", "ok",
                "--frame-log", log] + list(flags)
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def frame_with(self, frames, name):
        found = [f for f in frames if item(f, name)]
        self.assertTrue(found, "no frame shows " + name)
        return found[-1]

    def test_verified_disc_gallery_and_modal(self):
        disc = self.write_disc()
        shot = self.path("h.png")
        # A dialog tool on PATH, so the panel has no fallback row whatever the machine holds.
        tools = fake_tool(self.path("bin"), "zenity", "#!/bin/sh\nexit 1\n")
        r, frames = self.run_host("wait:3;shot:%s;click-item:game.picture;wait:3;quit" % shot,
                                  "--disc", disc, "--disc-status", "1", path=tools)
        image = png_probe.open_rgb(shot)
        home = self.frame_with([f for f in frames if not f["popups"]], "game.picture")
        picture = item(home, "game.picture")
        self.assertGreater(picture["w"], 100)
        for colour in (TITLE_ACCENT, TITLE_GOLD):
            self.assertGreater(png_probe.fraction_near(image, colour, 10, box=box(picture)), 0.02, colour)
        verdict = item(home, "game.verdict")
        self.assertIsNotNone(png_probe.find_near(image, GOOD, 30, box=box(verdict, 2)))
        self.assertEqual(home["fields"]["game"]["verdict"], "Disc verified")
        # After the frame that saw the serial the gallery only draws.
        self.assertEqual(len({f["fields"]["game"]["artwork_scans"] for f in frames[1:]}), 1)
        # The click opens the gallery modal at 80 % x 85 % of the window, centred.
        opened = [f for f in frames if "Cover gallery" in f["popups"]]
        self.assertTrue(opened, r.stderr)
        last = opened[-1]
        rect = [w for w in last["windows"] if w["name"] == "Cover gallery"][0]
        self.assertAlmostEqual(rect["w"], 1100 * 0.8, delta=1)
        self.assertAlmostEqual(rect["h"], 880 * 0.85, delta=1)
        self.assertAlmostEqual(rect["x"] + rect["w"] / 2, 550, delta=1)
        self.assertTrue(last["fields"]["game"]["gallery_enlarged"])

    def test_failed_disc_red_verdict(self):
        disc = self.write_disc()
        shot = self.path("f.png")
        _, frames = self.run_host("wait:3;shot:%s;quit" % shot, "--disc", disc, "--disc-status", "3")
        home = self.frame_with(frames, "game.verdict")
        self.assertEqual(home["fields"]["game"]["verdict"], "Disc verification failed")
        image = png_probe.open_rgb(shot)
        self.assertIsNotNone(png_probe.find_near(image, VERDICT_RED, 24, box=box(item(home, "game.verdict"), 2)))

    def test_no_disc_builtin_browser_picks_it(self):
        disc = self.write_disc()
        empty_bin = self.path("bin")
        os.mkdir(empty_bin)
        shot = self.path("n.png")
        script = ("wait:3;shot:%s;click-item:game.browse_builtin;wait:2;text:%s;wait:1;"
                  "click-item:browser.accept;wait:3;click-item:footer.play;wait:3" % (shot, disc))
        r, frames = self.run_host(script, "--disc-status", "1", path_only=empty_bin)
        first = self.frame_with(frames[:4], "game.browse_builtin")
        self.assertEqual(first["fields"]["game"]["verdict"], "No disc selected")
        image = png_probe.open_rgb(shot)
        self.assertIsNotNone(png_probe.find_near(image, MUTED, 24, box=box(item(first, "game.verdict"), 2)))
        self.assertIn("##builtin_picker_modal", [p for f in frames for p in f["popups"]])
        picked = [i for i, f in enumerate(frames) if f["fields"]["game"]["image_path"] == disc]
        self.assertTrue(picked, r.stderr)
        self.assertEqual(frames[picked[0]]["fields"]["game"]["verdict"], "Disc verified")
        # Play then hands the picked image to the host.
        self.assertEqual(result_line(r.stdout), "result=0 path=" + disc)

    def test_generated_pictures(self):
        img = os.path.join(ASSETS, "img")
        subprocess.run(["pngcheck", "-q", os.path.join(img, "orvane-pellin-title.png")], check=True)
        with Image.open(os.path.join(img, "orvane-pellin-title.png")) as title:
            self.assertAlmostEqual(title.width / title.height, 0.75, delta=0.05)
        for name in ("boxart", "verdict_ok", "verdict_warn", "verdict_bad", "verdict_none", "pad"):
            with Image.open(os.path.join(img, name + ".tga")) as picture:
                picture.load()
                self.assertEqual(picture.mode, "RGB" if name == "pad" else "RGBA", name)
        with open(os.path.join(img, "pad.tga"), "rb") as f:
            self.assertEqual(f.read(18)[16], 24)


if __name__ == "__main__":
    unittest.main(verbosity=2)
