#!/usr/bin/python3
"""Window runs of the emoji probe through xrun: colour sprites from the real
rasteriser, none without emoji fonts, and the staged text font's pixels."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
ASSETS = sys.argv.pop(1)
CDI_BACKGROUND = (6, 11, 15)
NO_FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>%s/cache</cachedir></fontconfig>
"""


class EmojiProbe(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def run_probe(self, text, env=()):
        """The shot, the probe's box in pixels and standard error."""
        shot, log = os.path.join(self.dir, "e.png"), os.path.join(self.dir, "F")
        args = ["--env", "REZ_SCRIPT=wait:4;shot:%s;quit" % shot]
        for e in env:
            args += ["--env", e]
        r = subprocess.run([XRUN, *args, "--", HOST, "--host", "cdi", "--config", self.dir, "--assets", ASSETS,
                            "--frame-log", log, "--emoji-probe", text],
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        items = [i for f in frames for i in f["items"] if i["name"] == "probe.text"]
        self.assertTrue(items, "no probe.text item in the frame log")
        window = frames[-1]["fields"]["window"]
        k = window["drawable_width"] / window["logical_width"]
        box = tuple(items[-1][v] * k for v in ("x", "y", "w", "h"))
        self.assertGreater(box[2] * box[3], 0)
        return png_probe.open_rgb(shot), box, r.stderr

    def test_colour_sprites_and_their_absence(self):
        image, box, err = self.run_probe("\U0001F600 \U0001F1EB\U0001F1F7")
        self.assertGreater(png_probe.saturated_fraction(image, box, 0.5, 0.3), 0.0)
        self.assertEqual(err.count("[rui] color emoji backend: freetype; flags: provider\n"), 1, err)

        conf = os.path.join(self.dir, "fonts.conf")
        with open(conf, "w") as f:
            f.write(NO_FONTS_CONF % self.dir)
        image, box, err = self.run_probe("\U0001F600 \U0001F1EB\U0001F1F7", env=["FONTCONFIG_FILE=" + conf])
        self.assertEqual(png_probe.saturated_fraction(image, box, 0.5, 0.3), 0.0)
        self.assertEqual(err.count("[rui] color emoji backend: "), 1, err)
        self.assertIn("[rui] color emoji backend: none; flags: provider\n", err)

    def test_text_in_the_built_font(self):
        image, box, _ = self.run_probe("Orvane")
        self.assertLess(png_probe.fraction_near(image, CDI_BACKGROUND, 8, box), 1.0)
        self.assertGreater(1.0 - png_probe.fraction_near(image, CDI_BACKGROUND, 40, box), 0.02)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
