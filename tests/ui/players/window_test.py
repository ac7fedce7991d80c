#!/usr/bin/python3
"""The controller panel under Xvfb through the demo host: the CD-i card with
two same-name virtual pads (its child window, no tab strip, the source combo's
popup, choosing the second pad, Configure), and the PlayStation strip (its
tabs, "tab:" and a click on a tab); and `lmtool pads sources` read back with
python's json."""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase, printed_settings  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
LMTOOL = sys.argv.pop(1)
PLAYER = sys.argv.pop(1)
GOOD = (70, 227, 155)  # the CD-i palette's good (launcher_theme.cpp)


def item(frame, name):
    found = [i for i in frame["items"] if i["name"] == name]
    return found[0] if found else None


class ControllerWindow(ScratchCase):
    def run_host(self, script, *args):
        log = self.path("F")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--config", self.dir,
                            "--frame-log", log, "--print-settings"] + list(args),
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def test_cdi_card_with_two_same_name_pads(self):
        r, frames = self.run_host("wait:3;click-item:controller.src;wait:3;click-item:sources.4;wait:3;"
                                  "click-item:controller.configure;wait:3;quit",
                                  "--host", "cdi", "--virtual-pads", "2", "--same-name")
        self.assertNotIn("unknown item", r.stderr)
        settled = frames[3]
        self.assertTrue(any("/player0_" in w["name"] for w in settled["windows"]), settled["windows"])
        self.assertIsNone(item(settled, "player_tabs.0"))
        # The combo's popup, with the second pad as entry 4.
        opened = [f for f in frames if any("##Combo" in p for p in f["popups"])]
        self.assertTrue(opened)
        self.assertIsNotNone(item(opened[-1], "sources.4"))
        self.assertEqual(frames[-1]["view"], 2)
        settings = printed_settings(r.stdout)
        self.assertEqual(settings["SourceP[0]"], "2")
        self.assertRegex(settings["GuidP[0]"], r"^[0-9a-f]{32}$")
        self.assertEqual(settings["pad_slot[0]"], "2")

    def test_psx_player_tabs(self):
        r, frames = self.run_host("wait:3;tab:1;wait:3;tab:0;wait:3;click-item:player_tabs.1;wait:3;quit",
                                  "--host", "psx")
        self.assertNotIn("unknown item", r.stderr)
        tabs = [f["fields"]["players"]["player_tab"] for f in frames]
        first = tabs.index(1)
        back = tabs.index(0, first)
        self.assertIn(1, tabs[back:])  # the click
        self.assertIsNotNone(item(frames[2], "player_tabs.0"))
        self.assertIsNotNone(item(frames[2], "player_tabs.1"))
        self.assertIsNone(item(frames[2], "player_tabs.2"))
        shown = [f for f in frames[back:] if f["fields"]["players"]["player_tab"] == 1]
        self.assertTrue(any("/player1_" in w["name"] for w in shown[-1]["windows"]))


class RealPlayer(ScratchCase):
    """The player without a BIOS opens its launcher; its own "player.cfg"."""

    def run_player(self, source, script):
        exe = self.path("orvane-pellin")
        if not os.path.exists(exe):
            shutil.copy(PLAYER, exe)
        cfg = self.path("player.cfg")
        with open(cfg, "w") as f:
            f.write("[input]\nsource = %d\n" % source)
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--env",
                            "CDI_PLAYER_CONFIG_PATH=" + cfg, "--", exe], cwd=self.dir, capture_output=True, text=True,
                           timeout=120)
        self.assertNotIn("unknown item", r.stderr)
        with open(cfg) as f:
            return r, f.read()

    def card_box(self):
        """The card's window in the demo host's CD-i layout (same window size)."""
        log = self.path("F")
        subprocess.run([XRUN, "--env", "REZ_SCRIPT=wait:3;quit", "--", HOST, "--host", "cdi", "--config", self.dir,
                        "--frame-log", log], capture_output=True, text=True, timeout=120, check=True)
        with open(log) as f:
            frame = [json.loads(line) for line in f][-1]
        card = [w for w in frame["windows"] if "/player0_" in w["name"]]
        self.assertTrue(card, frame["windows"])
        return card[0]["x"], card[0]["y"], card[0]["w"], card[0]["h"]

    def test_status_dot_and_choosing_the_keyboard(self):
        box = self.card_box()
        on, off = self.path("on.png"), self.path("off.png")
        r, text = self.run_player(1, "wait:4;shot:%s;click-item:controller.src;wait:3;click-item:sources.2;wait:3;"
                                     "quit" % on)
        self.assertIn("[dbg] shot -> " + on, r.stderr)
        self.assertIsNotNone(png_probe.find_near(png_probe.open_rgb(on), GOOD, 8, box=box))
        self.assertRegex(text, r"(?m)^enable_mouse = false$")
        r, _ = self.run_player(0, "wait:4;shot:%s;quit" % off)
        self.assertIn("[dbg] shot -> " + off, r.stderr)
        self.assertIsNone(png_probe.find_near(png_probe.open_rgb(off), GOOD, 8, box=box))


class SourcesTool(unittest.TestCase):
    def sources(self, *args):
        r = subprocess.run([LMTOOL, "pads", "sources"] + list(args), capture_output=True, text=True, timeout=60,
                           env={k: v for k, v in os.environ.items() if not k.startswith(("SDL_", "REZ_"))})
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout)

    def test_cdi_lists(self):
        two = self.sources("--host", "cdi", "--virtual", "2", "--same-name")
        self.assertEqual([e["label"] for e in two],
                         ["None", "Keyboard + Mouse", "Keyboard", "Virtual Pad", "Virtual Pad (2)"])
        self.assertEqual([e["selected"] for e in two], [False, True, False, False, False])
        self.assertFalse(any(e["disabled"] for e in two))
        self.assertTrue(all(e["tooltip"] is None for e in two))
        none = self.sources("--host", "cdi", "--virtual", "0")
        self.assertEqual(none[-1], {"label": "(no gamepad connected)", "selected": False, "disabled": True,
                                    "tooltip": None})
        self.assertEqual(self.sources("--host", "cdi", "--source", "0")[0]["selected"], True)

    def test_bad_arguments(self):
        for args in (["--virtual", "2"], ["--host", "nope"], ["--host", "cdi", "--player", "8"]):
            r = subprocess.run([LMTOOL, "pads", "sources"] + args, capture_output=True, text=True)
            self.assertNotEqual(r.returncode, 0, args)
            self.assertTrue(re.search("sources", r.stderr), r.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
