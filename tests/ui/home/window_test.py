#!/usr/bin/python3
"""Home under Xvfb, each run on its own server: the CD-i demo host through
"Skip the launcher on boot?" and into one column; the PlayStation demo host
through "BIOS not ready to Play", "Restore default settings?" and "Import
save?"; the real player writing skip_on_boot and still opening with
--launcher."""
import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
PLAYER = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
CENTRE = (550, 440)  # of the 1,100 x 880 window
SKIP = "Skip the launcher on boot?"


class HomeWindow(ScratchCase):
    def run_host(self, script, *flags, env=()):
        log = self.path("F")
        args = [XRUN, "--env", "REZ_SCRIPT=" + script]
        for e in env:
            args += ["--env", e]
        r = subprocess.run(args + ["--", HOST, "--config", self.dir, "--disc", self.write_disc(), "--disc-status", "1",
                                   "--frame-log", log, *flags], capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    @staticmethod
    def window(frame, name):
        found = [w for w in frame["windows"] if w["name"] == name]
        return found[0] if found else None

    @staticmethod
    def child(frame, name):
        found = [w for w in frame["windows"] if w["name"].rsplit("/", 1)[-1].startswith(name + "_")]
        return found[0] if found else None

    def assert_centred(self, frames, title):
        """The popup was open, alone, and its settled box is centred."""
        open_frames = [f for f in frames if title in f["popups"]]
        self.assertTrue(open_frames, title)
        self.assertTrue(all(f["popups"] == [title] for f in open_frames), title)
        box = self.window(open_frames[-1], title)
        self.assertIsNotNone(box, title)
        self.assertAlmostEqual(box["x"] + box["w"] / 2, CENTRE[0], delta=1, msg=title)
        self.assertAlmostEqual(box["y"] + box["h"] / 2, CENTRE[1], delta=1, msg=title)
        return open_frames

    def test_cdi_skip_on_boot_then_one_column(self):
        k, n = self.path("k.png"), self.path("n.png")
        r, frames = self.run_host("wait:3;click-item:footer.skip;wait:2;shot:%s;click-item:skip.confirm;"
                                  "size:800x880;wait:3;shot:%s;quit" % (k, n),
                                  "--host", "cdi", "--bios", "ok", "--print-settings")
        self.assertIn("SkipLauncher=1", r.stdout.splitlines())
        # Asked first, set only by the confirmation.
        shown = self.assert_centred([f for f in frames if f["SkipLauncher"] == 0], SKIP)
        self.assertEqual(frames[-1]["SkipLauncher"], 1)
        self.assertEqual(frames[-1]["popups"], [])
        # The shot came before the confirmation: the popup's box of that frame
        # is one colour inside, set off from the dimmed page around it.
        box = self.window(shown[-1], SKIP)
        image = png_probe.open_rgb(k)
        inside = image.getpixel((box["x"] + box["w"] // 2, box["y"] + box["h"] - 6))
        body = (box["x"] + 4, box["y"] + box["h"] // 2, box["w"] - 8, box["h"] // 2 - 4)
        above = (box["x"], box["y"] - 12, box["w"], 8)
        self.assertGreater(png_probe.fraction_near(image, inside, 3, body), 0.6)
        self.assertLess(png_probe.fraction_near(image, inside, 3, above), 0.1)
        # 1,100 wide: the two columns; 800 wide: one column, no containers.
        wide = [f for f in frames if self.window(f, "##launcher")["w"] == 1100][-1]
        left, right = self.child(wide, "dash_l"), self.child(wide, "dash_r")
        self.assertTrue(left and right)
        self.assertEqual(left["w"], 400)
        self.assertEqual(right["x"], left["x"] + 400 + 16)
        narrow = frames[-1]
        self.assertEqual(self.window(narrow, "##launcher")["w"], 800)
        self.assertFalse(any(self.child(narrow, c) for c in ("dash_l", "dash_r", "dash_ctrl")), narrow["windows"])
        self.assertEqual(png_probe.open_rgb(n).size, (800, 880))

    def test_psx_modals(self):
        save = self.path("s.sav")
        with open(save, "wb") as f:
            f.write(b"SAVE")
        r, frames = self.run_host(
            "wait:3;key:backspace;key:space;wait:3;click-item:bios.cancel;wait:2;"
            "view:settings;wait:3;click-item:footer.restore;wait:3;click-item:restore.cancel;wait:2;"
            "import-save:%s;import-save-review;wait:3;quit" % save,
            "--host", "psx", "--bios", "needs-build", "--defaults", "--save-import", "ok", env=["REZ_NAV_ALWAYS=1"])
        self.assertNotIn("refused", r.stderr)
        order = []
        for f in frames:
            for p in f["popups"]:
                if not order or order[-1] != p:
                    order.append(p)
        self.assertEqual(order, ["BIOS not ready to Play", "Restore default settings?", "Import save?"])
        for title in order:
            self.assert_centred(frames, title)
        # Play was asked for by the keys and held back by the BIOS.
        self.assertTrue(all(f["launch_state"] == 0 for f in frames))
        self.assertEqual(self.window([f for f in frames if "Import save?" in f["popups"]][-1], "Import save?")["w"], 430)


@unittest.skipIf(PLAYER is None, "no player")
class RealPlayer(ScratchCase):
    def run_player(self, script, *args):
        player = self.path("orvane-pellin")
        if not os.path.exists(player):
            shutil.copy(PLAYER, player)
        return subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--env",
                               "CDI_PLAYER_CONFIG_PATH=" + self.path("player.cfg"), "--", player, *args],
                              capture_output=True, text=True, timeout=120)

    def launcher_key(self, key):
        """A raw read of "player.cfg": the value of `key` in [launcher]."""
        section = None
        with open(self.path("player.cfg")) as f:
            for line in f:
                line = line.strip()
                if line.startswith("["):
                    section = line
                elif section == "[launcher]" and "=" in line:
                    name, _, value = line.partition("=")
                    if name.strip() == key:
                        return value.strip()
        return None

    def test_skip_on_boot_is_written_and_launcher_still_opens(self):
        r = self.run_player("wait:3;click-item:footer.skip;wait:3;click-item:skip.confirm;wait:3;quit")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("unknown item", r.stderr)
        self.assertEqual(self.launcher_key("skip_on_boot"), "true")
        r = self.run_player("quit", "--launcher")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("[dbg] script: 1 commands", r.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
