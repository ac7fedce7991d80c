#!/usr/bin/python3
"""The lobby room under Xvfb: the demo host hosting a three-member room over
the fake netplay record, read back from its frame log."""
import json
import shutil
import os
import subprocess
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_case import ScratchCase  # noqa: E402

XRUN = sys.argv.pop(1)
HOST = sys.argv.pop(1)
SWAP_FRAME = 20
ROOM = """in_session = 1
is_host = 1
room_size = 4
spectators_enabled = 1
spectator_seats = 2
first_spectator_slot = 8
member.0.name = Ann
member.0.slot = 0
member.0.is_host = 1
member.0.is_self = 1
member.0.ready = 1
member.0.country_code = fr
member.1.name = Bob
member.1.slot = 1
member.1.ready = 1
member.1.rtt_ms = 42
member.1.account_id = acc-bob
member.2.name = Cy
member.2.slot = 2
member.3.name = Dee
member.3.slot = 9
member.3.in_spectator_table = 1
chat.0.sender_name = Bob
chat.0.sender_account_id = acc-bob
chat.0.text = hi
chat.0.sequence = 4
@%d incoming_swap = Bob,1
""" % SWAP_FRAME


class RoomWindow(ScratchCase):
    def run_host(self, script, *flags, xrun_flags=()):
        with open(self.path("state"), "w") as f:
            f.write(ROOM)
        log = self.path("F")
        r = subprocess.run([XRUN, *xrun_flags, "--env", "REZ_SCRIPT=" + script, "--", HOST, "--host", "fake-netplay",
                            "--netplay-state", self.path("state"), "--config", self.dir, "--frame-log", log, *flags],
                           capture_output=True, text=True, timeout=180)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            frames = [json.loads(line) for line in f]
        # The frames that drew the room (a busy start can skip the body once).
        room, last = [], None
        for f in frames:
            snap = f["fields"]["np"]["snapshot"]
            drawn = snap["drawn_frame"] if snap else None
            if f["view"] == 7 and drawn is not None and drawn != last:
                room.append(f)
            last = drawn
        self.assertGreater(len(room), len(frames) // 2, r.stderr)
        return frames, room

    @staticmethod
    def count(frame, call):
        return frame["fields"]["np"]["calls"].count(call)

    def test_hosting_with_an_image(self):
        image = self.path("game.sfc")
        with open(image, "wb") as f:
            f.write(os.urandom(1 << 20))
        shot = self.path("r.png")
        frames, room = self.run_host("view:lobby;wait:5;shot:%s;wait:25;click-item:lobby.swap_keep;wait:5;quit" % shot,
                                     "--disc", image)
        snap = room[-1]["fields"]["np"]["snapshot"]
        self.assertEqual((snap["seated"], snap["max_players"], snap["spectator_count"], snap["not_ready_count"]),
                         (3, 4, 2, 1), snap)
        self.assertEqual(snap["not_ready_names"], "Cy")
        self.assertFalse(snap["tabs"])  # the cartridge tabs need the host's cartridge record
        self.assertFalse(snap["unread"])  # the chat shows without tabs, so Bob's line is read
        for f in room:
            self.assertEqual(self.count(f, "poll()"), 1, f["frame"])
            self.assertEqual(self.count(f, "member_count()"), 1, f["frame"])  # the footer reuses the snapshot
            self.assertEqual(self.count(f, "room_size()"), 1, f["frame"])
            self.assertEqual(self.count(f, "incoming_swap(64)"), 1, f["frame"])
            self.assertEqual(self.count(f, "set_ready(1)"), 1, f["frame"])
            self.assertEqual(self.count(f, "set_ready(0)"), 0, f["frame"])
        # The request of frame F opens "Swap seats?" and keeps it open until
        # "Keep my seat" answers it and starts the 30 s refusal.
        self.assertFalse(any("Swap seats?" in f["popups"] for f in frames if f["frame"] < SWAP_FRAME))
        answered = [f for f in frames if "answer_swap(0)" in f["fields"]["np"]["calls"]]
        self.assertEqual(len(answered), 1)
        asked = [f for f in frames if SWAP_FRAME < f["frame"] < answered[0]["frame"]]
        self.assertGreater(len(asked), 5)
        for f in asked:
            self.assertIn("Swap seats?", f["popups"], f["frame"])
        self.assertNotIn("Swap seats?", frames[-1]["popups"])
        self.assertNotIn("Game ROM needed", frames[-1]["popups"])
        self.assertTrue(25 < frames[-1]["fields"]["np"]["swap_decline_left"] <= 30)

        # The seats panel beside the 380 px side panel.
        def window(word):
            found = [w for w in room[-1]["windows"] if w["name"].rsplit("/", 1)[-1].startswith(word + "_")]
            self.assertEqual(len(found), 1, word)
            return found[0]
        seats, side = window("lobby_seats"), window("lobby_side")
        parent = next(w for w in room[-1]["windows"] if w["name"] == seats["name"].rsplit("/", 1)[0])
        self.assertEqual(side["w"], 380)
        self.assertAlmostEqual(seats["w"], parent["w"] - 400, delta=1)
        self.assertAlmostEqual(side["x"], seats["x"] + seats["w"] + 20, delta=1)
        self.assertAlmostEqual(side["y"], seats["y"], delta=1)
        if shutil.which("pngcheck"):
            subprocess.run(["pngcheck", "-q", shot], check=True)

    def test_cartridge_library_in_the_side_tab_then_in_the_seats_panel(self):
        image = self.path("game.sfc")
        with open(image, "wb") as f:
            f.write(os.urandom(1 << 20))
        shot = self.path("c.png")
        no_dialog = self.path("bin")
        os.makedirs(no_dialog)
        frames, room = self.run_host("view:lobby;wait:5;shot:%s;click-item:room_cartridges.browse.0;wait:5;"
                                     "click-item:browser.cancel;wait:5;quit" % shot,
                                     "--disc", image, "--cart-share", "enabled", xrun_flags=("--path-only", no_dialog))
        snap = room[-1]["fields"]["np"]["snapshot"]
        self.assertTrue(snap["tabs"])
        self.assertTrue(snap["unread"])  # the Cartridges tab shows first, Bob's line stays unread
        for f in room:
            self.assertEqual(self.count(f, "ready(1)"), 1, f["frame"])
            self.assertEqual(self.count(f, "set_ready(1)"), 1, f["frame"])
            self.assertIn("get_slot(1,96,4096)", f["fields"]["np"]["calls"], f["frame"])

        def box(f, word):
            return next(w for w in f["windows"] if w["name"].rsplit("/", 1)[-1].startswith(word + "_"))

        def inside(item, w):  # where it starts: a long slot line's Browse may run past the edge
            return w["x"] <= item["x"] < w["x"] + w["w"] and w["y"] <= item["y"] < w["y"] + w["h"]
        items = {i["name"]: i for i in room[1]["items"]}
        side = box(room[1], "lobby_side")
        for name in ("room_cartridges.browse.0", "room_cartridges.browse.1", "room_cartridges.game",
                     "room_cartridges.save"):
            self.assertIn(name, items)
            self.assertTrue(inside(items[name], side), name)
        # The Browse opens the built-in browser; cancelling it changes nothing.
        self.assertTrue(any(f["fields"]["picker"]["open"] for f in frames))
        self.assertFalse(frames[-1]["fields"]["picker"]["open"])
        changes = ("set_slot_path(", "set_save_path(", "select_game(")
        self.assertFalse([c for f in frames for c in f["fields"]["np"]["calls"] if c.startswith(changes)])
        # The Chat tab's icon in the unread blue.
        with Image.open(shot) as img:
            rgb = img.convert("RGB")
            x0, y0 = int(side["x"]), int(side["y"])
            blue = [(x, y) for y in range(y0, min(rgb.height, y0 + int(side["h"])))
                    for x in range(x0, min(rgb.width, x0 + int(side["w"]))) if rgb.getpixel((x, y)) == (64, 144, 255)]
        self.assertTrue(blue)

        # An enabled word clear: the collapsible section opens the seats panel.
        frames, room = self.run_host("view:lobby;wait:8;quit", "--disc", image, "--cart-share", "section")
        self.assertFalse(room[-1]["fields"]["np"]["snapshot"]["tabs"])
        items = {i["name"]: i for i in room[-1]["items"]}
        seats = box(room[-1], "lobby_seats")
        self.assertTrue(inside(items["room_cartridges.browse.0"], seats))

    def test_without_an_image_the_rom_popup_opens(self):
        frames, room = self.run_host("view:lobby;wait:15;quit")
        for f in room:
            self.assertEqual(self.count(f, "set_ready(0)"), 1, f["frame"])
            self.assertEqual(self.count(f, "set_ready(1)"), 0, f["frame"])
        self.assertIn("Game ROM needed", frames[-1]["popups"])
        self.assertTrue(room[-1]["fields"]["np"]["snapshot"]["cannot_launch"])
        self.assertFalse(frames[-1]["fields"]["np"]["rom_dismissed"])


if __name__ == "__main__":
    unittest.main()
