#!/usr/bin/python3
"""The memory-card manager under Xvfb through the demo host's psx host with
two card files (one save on card 1): the Home strips, opening the manager,
a copy into card 2 and the unsaved-changes prompt; then saving card 2."""
import hashlib
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import png_probe  # noqa: E402
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
# The manager on the demo host's 1,100 x 880 window: (1280, 840) times the
# font scale, held to the display less 24, centred; its close box at the
# title bar's right end.
MANAGER = (13, 12, 1076, 856)
CLOSE = (13 + 1076 - 18, 12 + 14)


def blank_card():
    """The 128 KiB blank card, frame for frame as the launcher formats one."""
    card = bytearray(b"\xff" * 131072)
    for f in range(64):
        frame = bytearray(128)
        if f == 0:
            frame[0:2] = b"MC"
        elif f <= 15:
            frame[0] = 0xA0
            frame[8] = frame[9] = 0xFF
        elif f <= 35:
            frame[0:4] = b"\xff" * 4
            frame[8] = frame[9] = 0xFF
        if f <= 35:
            x = 0
            for b in frame[:127]:
                x ^= b
            frame[127] = x
        card[f * 128:(f + 1) * 128] = frame
    card[63 * 128:64 * 128] = card[0:128]
    return card


def with_one_save(card):
    e = bytearray(128)
    e[0] = 0x51
    e[4:8] = (8192).to_bytes(4, "little")
    e[8] = e[9] = 0xFF
    name = b"BASLUS-00001GAME"
    e[10:10 + len(name)] = name
    x = 0
    for b in e[:127]:
        x ^= b
    e[127] = x
    card[128:256] = e
    return card


def item(frame, name):
    found = [i for i in frame["items"] if i["name"] == name]
    return found[0] if found else None


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class CardWindow(ScratchCase):
    def setUp(self):
        super().setUp()
        with open(self.path("card1.mcd"), "wb") as f:
            f.write(with_one_save(blank_card()))
        with open(self.path("card2.mcd"), "wb") as f:
            f.write(blank_card())
        self.before = self.digests()

    def digests(self):
        return [digest(self.path("card1.mcd")), digest(self.path("card2.mcd"))]

    def run_host(self, script):
        log = self.path("F")
        r = subprocess.run([XRUN, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "psx", "--cards", self.dir,
                            "--frame-log", log], capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("unknown item", r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        self.assertTrue(frames, r.stderr)
        return r, frames

    def test_home_manager_copy_and_close_guard(self):
        one, two = self.path("one.png"), self.path("two.png")
        r, frames = self.run_host(
            "wait:4;shot:%s;click-item:card_tabs.1;wait:3;shot:%s;click-item:save.open_manager;wait:3;"
            "click-item:cards.row.0.0;wait:2;click-item:cards.copy.0;wait:3;click:%d,%d;wait:3;quit"
            % (one, two, CLOSE[0], CLOSE[1]))
        self.assertIn("[dbg] shot -> " + one, r.stderr)
        # Home: card 1's strip holds used blocks in the accent colour, card 2's none.
        # The strips as laid out when each shot was taken (the frame before
        # the next command's).
        box1 = [item(f, "save.strip.0") for f in frames if item(f, "save.strip.0")][-1]
        box2 = [item(f, "save.strip.1") for f in frames if item(f, "save.strip.1")][-1]
        accent = png_probe.open_rgb(one)
        b1 = (box1["x"], box1["y"], box1["w"], box1["h"])
        b2 = (box2["x"], box2["y"], box2["w"], box2["h"])
        colour = accent.getpixel((int(b1[0]) + 6, int(b1[1]) + 6))
        self.assertNotEqual(colour, accent.getpixel((int(b1[0] + b1[2]) - 30, int(b1[1]) + 6)))
        self.assertIsNone(png_probe.find_near(png_probe.open_rgb(two), colour, 4, box=b2))
        opened = [f for f in frames if "Memory Card Manager" in f["popups"]]
        self.assertTrue(opened)
        window = [w for w in opened[-1]["windows"] if w["name"] == "Memory Card Manager"][0]
        self.assertEqual((window["x"], window["y"], window["w"], window["h"]), MANAGER)
        copied = [f for f in frames if f["fields"]["cards"]["card_dirty"] == [False, True]]
        self.assertTrue(copied)
        self.assertEqual(copied[0]["fields"]["cards"]["card_notice"],
                         "Save copied to the other card draft. Use Save Card to write it.")
        # The close box with card 2 dirty: the prompt, and the window stays.
        self.assertIn("Unsaved card changes", frames[-1]["popups"])
        self.assertIn("Memory Card Manager", frames[-1]["popups"])
        self.assertEqual(self.digests(), self.before)

    def test_save_card_2(self):
        r, frames = self.run_host("wait:3;click-item:save.open_manager;wait:3;click-item:cards.row.0.0;wait:2;"
                                  "click-item:cards.copy.0;wait:3;click-item:cards.save.1;wait:3;"
                                  "click-item:prompt.save;wait:3;quit")
        self.assertTrue(any("Save Card confirmation" in f["popups"] for f in frames))
        last = frames[-1]["fields"]["cards"]
        self.assertEqual(last["card_dirty"], [False, False])
        self.assertEqual(last["card_notice"], "Memory Card 2 saved. Backups verified.")
        after = self.digests()
        self.assertEqual(after[0], self.before[0])
        self.assertNotEqual(after[1], self.before[1])
        with open(self.path("card2.mcd"), "rb") as f:
            card = f.read()
        self.assertEqual(card[128], 0x51)
        self.assertEqual(card[138:154], b"BASLUS-00001GAME")


if __name__ == "__main__":
    unittest.main(verbosity=2)
