#!/usr/bin/python3
"""The CD-i product run, in two stages, each run on its own X server.

Where to click: the demo host with the CD-i test host (1100 x 880, staged
fonts, no dialog tool on PATH) records, in two short runs, the rectangles of
the controls the user clicks. The product: the release player, copied with
its assets, the demo BIOS and the demo disc into a scratch folder, starts
with only --exit-on-stop and its own "player.cfg", finds no BIOS, and opens
the launcher; the script clicks the centres of the recorded rectangles and
types the image paths into the built-in browser. Each click is checked by
what it must change, so a drift between the demo host's layout and the
player's stops the run at the first click that misses.

usage: product_run.py XRUN DEMO_HOST PLAYER ROM CUE ASSETS"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase, ini_value  # noqa: E402

XRUN, HOST, PLAYER, ROM, CUE, ASSETS = (os.path.abspath(a) for a in sys.argv[1:7])
del sys.argv[1:7]

# The CD-i theme's slots (launcher_theme.cpp).
ACCENT = (74, 218, 200)
ACCENT2 = (240, 193, 99)
GOOD = (70, 227, 155)
WARN = (245, 178, 60)
BACKGROUND = (6, 11, 15)
SIZE = (1100, 880)
BROWSER = "##builtin_picker_modal"
# The landed names of the top bar's Settings and Home (back) buttons and of
# the disc's Browse button.
SETTINGS, HOME, DISC_BROWSE = "header.settings", "header.back", "game.browse"
NAMED = (SETTINGS, HOME, "system.bios_browse", DISC_BROWSE, "browser.name", "browser.accept", "footer.play",
         "game.verdict")
TEXT_PIECE = 31  # bytes an SDL text event carries


def xrun(env, command, path_only):
    """The xrun command line: only the given variables, PATH an empty folder."""
    args = [XRUN, "--path-only", path_only]
    for k, v in env.items():
        args += ["--env", "%s=%s" % (k, v)]
    return args + ["--", *command]


def typed(path):
    """Script steps typing `path` in pieces an SDL text event carries."""
    assert ";" not in path and " " not in path, path
    return ";".join("text:" + path[i:i + TEXT_PIECE] for i in range(0, len(path), TEXT_PIECE))


class WhereToClick:
    """Stage 1: the named items' rectangles and the windows of their frames."""

    items = {}
    windows = {}
    errors = []

    @classmethod
    def record(cls, scratch):
        empty = os.path.join(scratch, "no-tools")
        os.makedirs(empty, exist_ok=True)

        def run(name, script):
            log = os.path.join(scratch, name)
            r = subprocess.run(xrun({"REZ_SCRIPT": script},
                                    [HOST, "--host", "cdi", "--config", scratch, "--assets", ASSETS, "--frame-log", log],
                                    path_only=empty),
                               capture_output=True, text=True, timeout=120)
            if r.returncode != 0:
                cls.errors.append("%s: exit %d\n%s" % (name, r.returncode, r.stderr[-2000:]))
                return []
            with open(log) as f:
                return [json.loads(line) for line in f]

        # Home, then Settings; then Settings and the BIOS Browse with no
        # dialog tool, which opens the built-in browser.
        frames = run("F1", "wait:3;click-item:%s;wait:3;quit" % SETTINGS)
        frames += run("F2", "wait:3;click-item:%s;wait:3;click-item:system.bios_browse;wait:3;quit" % SETTINGS)
        for f in frames:
            for w in f["windows"]:
                cls.windows[w["name"]] = w
            for i in f["items"]:
                cls.items[i["name"]] = i

    @classmethod
    def centre(cls, name):
        i = cls.items[name]
        return "%g,%g" % (i["x"] + i["w"] / 2, i["y"] + i["h"] / 2)

    @classmethod
    def box(cls, name, inset=0):
        r = cls.items.get(name) or cls.windows[name]
        return (r["x"] + inset, r["y"] + inset, r["w"] - 2 * inset, r["h"] - 2 * inset)

    @classmethod
    def body(cls):
        return [w for n, w in cls.windows.items() if n.startswith("##launcher/body_")][0]


STAGE1 = tempfile.TemporaryDirectory()


def setUpModule():
    WhereToClick.record(STAGE1.name)


def tearDownModule():
    STAGE1.cleanup()


class Stage1(unittest.TestCase):
    def test_the_items_are_recorded(self):
        self.assertEqual(WhereToClick.errors, [])
        for name in NAMED:
            self.assertIn(name, WhereToClick.items)
        launcher = WhereToClick.windows["##launcher"]
        # The GUI is the window's own size: clicks in window units hit GUI units.
        self.assertEqual((launcher["w"], launcher["h"]), SIZE)
        self.assertIn(BROWSER, WhereToClick.windows)


class Product(ScratchCase):
    """Stage 2: the player in its own folder `self.dir` ($T)."""

    def setUp(self):
        super().setUp()
        self.assertEqual(WhereToClick.errors, [])
        self.player = self.path("orvane-pellin")
        shutil.copy(PLAYER, self.player)
        shutil.copytree(ASSETS, self.path("assets"))
        self.rom = self.path("cdi.rom")
        shutil.copy(ROM, self.rom)
        with open(CUE) as f:
            cue = f.read()
        bin_name = cue.split('"')[1]
        shutil.copy(os.path.join(os.path.dirname(CUE), bin_name), self.path(bin_name))
        self.cue = self.path("demo.cue")
        with open(self.cue, "w") as f:
            f.write(cue)
        self.cfg = self.path("player.cfg")
        os.makedirs(self.path("no-tools"))

    def click(self, name):
        return "click:" + WhereToClick.centre(name)

    def bios_road(self, bios):
        """Settings, BIOS Browse, the path typed, accept."""
        return ";".join([self.click(SETTINGS), "wait:3", "shot:" + self.path("2-settings.png"),
                         self.click("system.bios_browse"), "wait:3", typed(bios), self.click("browser.accept"),
                         "wait:3"])

    def disc_road(self):
        """Home, disc Browse, the path typed, accept."""
        return ";".join([self.click(HOME), "wait:3", self.click(DISC_BROWSE), "wait:3", typed(self.cue),
                         self.click("browser.accept"), "wait:5"])

    def run_player(self, script, watch=None):
        """Runs the player; with `watch` a (shot, key) pair, the [assets] value
        of `key` in "player.cfg" as soon as that shot exists. Returns the
        exit code, the output and that value."""
        self.assertLess(len(script), 2048, "the script driver's limit")
        out = open(self.path("out.txt"), "w+")
        p = subprocess.Popen(xrun({"CDI_PLAYER_CONFIG_PATH": self.cfg, "REZ_SCRIPT": script},
                                  [self.player, "--exit-on-stop"], path_only=self.path("no-tools")),
                             stdout=out, stderr=subprocess.STDOUT, text=True)
        seen = None
        deadline = time.time() + 240
        while p.poll() is None and time.time() < deadline:
            if watch and seen is None and os.path.exists(watch[0]):
                seen = ini_value(self.cfg, "assets", watch[1])
            time.sleep(0.01)
        if p.poll() is None:
            p.kill()
        code = p.wait()
        out.seek(0)
        text = out.read()
        out.close()
        return code, text, seen

    def shot(self, name):
        path = self.path(name)
        subprocess.run(["pngcheck", "-q", path], check=True)
        image = png_probe.open_rgb(path)
        self.assertEqual(image.size, SIZE, name)
        return image

    def test_the_product(self):
        s = [
            "wait:3", "shot:" + self.path("1-home.png"), self.bios_road(self.rom),
            "shot:" + self.path("3-bios.png"), self.disc_road(), "shot:" + self.path("4-disc.png"),
            self.click("footer.play"),
        ]
        code, out, bios_after_shot = self.run_player(";".join(s), watch=(self.path("3-bios.png"), "bios"))
        home, settings, disc = self.shot("1-home.png"), self.shot("2-settings.png"), self.shot("4-disc.png")
        self.shot("3-bios.png")

        # Home: the CD-i background, the accent band under the header, and
        # PLAY's box, disabled with no BIOS and no disc (no accent in it).
        self.assertGreater(png_probe.fraction_near(home, BACKGROUND, 3, (0, SIZE[1] - 30, SIZE[0], 30)), 0.3)
        body = WhereToClick.body()
        self.assertIsNotNone(png_probe.find_near(home, ACCENT2, 40, (24, body["y"] - 40, 200, 40)))
        play = WhereToClick.box("footer.play", 3)
        self.assertLess(png_probe.fraction_near(home, BACKGROUND, 3, play), 0.5)
        self.assertIsNone(png_probe.find_near(home, ACCENT, 12, play))
        # Settings: the body changed.
        inside = (body["x"], body["y"], body["w"], body["h"])
        self.assertNotEqual(png_probe.box_pixels(home, inside), png_probe.box_pixels(settings, inside))
        # The BIOS is in "player.cfg" once it is picked.
        self.assertEqual(bios_after_shot, self.rom)
        # The disc: the verdict line in the good colour, PLAY enabled in accent.
        self.assertIsNotNone(png_probe.find_near(disc, GOOD, 12, WhereToClick.box("game.verdict")))
        i = WhereToClick.items["footer.play"]
        self.assertGreater(png_probe.fraction_near(disc, ACCENT, 12, (i["x"] + 10, i["y"] + 2, 40, 1)), 0.5)
        # PLAY's own action closed the launcher and the title ran to its STOP.
        self.assertEqual(code, 0, out[-3000:])
        self.assertIn("entering recompiled CD-RTOS", out)
        self.assertIn("CPU halted (STOP)", out)
        self.assertEqual(ini_value(self.cfg, "assets", "bios"), self.rom)
        self.assertEqual(ini_value(self.cfg, "assets", "disc"), self.cue)

    def test_a_longer_bios_is_refused(self):
        longer = self.path("long.rom")
        shutil.copy(self.rom, longer)
        with open(longer, "ab") as f:
            f.write(b"\0")
        code, out, _ = self.run_player(";".join(["wait:3", self.bios_road(longer), self.disc_road(), "play"]))
        self.assertEqual(code, 0, out[-3000:])
        self.assertIn("[dbg] Play refused by the normal launch gate", out)
        self.assertNotIn("entering recompiled CD-RTOS", out)

    def test_a_missing_path_keeps_the_browser_open(self):
        after = self.path("after.png")
        code, out, _ = self.run_player(";".join(["wait:3", self.bios_road(self.path("missing.rom")), "shot:" + after,
                                                 "quit"]))
        self.assertEqual(code, 0, out[-3000:])
        settings, image = self.shot("2-settings.png"), self.shot("after.png")
        box = WhereToClick.box(BROWSER)
        self.assertNotEqual(png_probe.box_pixels(settings, box), png_probe.box_pixels(image, box))
        # "Select an existing file matching: ..." in the warn colour.
        self.assertIsNotNone(png_probe.find_near(image, WARN, 2, box))
        self.assertFalse(ini_value(self.cfg, "assets", "bios"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
