#!/usr/bin/env python3
"""Launcher model creation through `lmtool model`."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

LMTOOL = sys.argv.pop(1)


def model(*args, cwd=None):
    r = subprocess.run([LMTOOL, "model", *args], capture_output=True, text=True, cwd=cwd)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


class Creation(unittest.TestCase):
    def test_cdi_host(self):
        m = model("cdi")
        self.assertEqual(
            {k: m[k] for k in ("profile", "title", "media_noun", "player_count", "disc_count", "disc_selected",
                               "view", "exit_request", "job_progress", "start_selected", "key_labels")},
            {"profile": "cdi", "title": "Orvane Pellin", "media_noun": "Disc", "player_count": 1,
             "disc_count": 0, "disc_selected": -1, "view": 0, "exit_request": 0, "job_progress": -1,
             "start_selected": -1, "key_labels": ["Up", "Down", "Left", "Right", "X", "Z"]})

    def test_no_host(self):
        m = model("none")
        self.assertEqual((m["title"], m["media_noun"], m["player_count"], m["profile"]),
                         ("Unknown Game", "ROM", 2, "snes"))

    def test_player_count(self):
        for host, players, want in [("snes", 0, 2), ("snes", 3, 3), ("snes", 12, 8), ("snes", -4, 1),
                                    ("cdi", 4, 1), ("wii", 8, 4)]:
            with self.subTest(host=host, players=players):
                self.assertEqual(model(host, "--players", str(players))["player_count"], want)
        self.assertEqual(model("cdi", "--forced-players", "3")["player_count"], 3)
        self.assertEqual(model("snes", "--forced-players", "99")["player_count"], 8)

    def test_disc_table_stops_at_the_first_empty_path(self):
        for discs, count, selected in [("a.cue,,c.cue", 1, 0), ("a.cue,b.cue", 2, 0), (",a.cue", 0, -1)]:
            with self.subTest(discs=discs):
                m = model("snes", "--discs", discs)
                self.assertEqual((m["disc_count"], m["disc_selected"]), (count, selected))
        m = model("snes", "--discs", "a,b,c,d,e,f,g,h,i,j")
        self.assertEqual(m["disc_count"], 8)

    def test_rewind_and_deadzone(self):
        cases = [("Rewind/Interval=30", "Rewind/Interval", 30), ("Rewind/Interval=20", "Rewind/Interval", 15),
                 ("Rewind/Depth=600", "Rewind/Depth", 50), ("Rewind/Depth=150", "Rewind/Depth", 150)]
        for assignment, row, want in cases:
            with self.subTest(assignment=assignment):
                self.assertEqual(model("snes", "--set", assignment)["settings"][row], want)
        for value, want in [(37, 35), (80, 50), (-3, 0)]:
            with self.subTest(deadzone=value):
                s = model("snes", "--set", "GamepadMap/Deadzone=%d" % value)["settings"]
                self.assertEqual((s["GamepadMap/Deadzone"], s["GamepadMap/DeadzoneP2"]), (want, want))

    def test_user_dir(self):
        with tempfile.TemporaryDirectory() as d:
            d = os.path.realpath(d)
            self.assertEqual(model("cdi", "--config", "player.cfg", cwd=d)["user_dir"], d + "/")
            self.assertEqual(model("cdi", "--config", "/x/y/player.cfg", cwd=d)["user_dir"], "/x/y/")
            self.assertEqual(model("cdi", "--config", "c:\\g\\p.cfg", cwd=d)["user_dir"], "c:\\g\\")
            self.assertEqual(model("cdi", "--config", "/" + "a" * 600 + "/p.cfg", cwd=d)["user_dir"], "")
            self.assertEqual(model("cdi", cwd=d)["user_dir"], "")

    def test_user_dir_of_a_deep_working_folder_is_empty(self):
        with tempfile.TemporaryDirectory() as d:
            deep = d
            while len(deep) <= 520:
                deep = os.path.join(deep, "f" * 60)
            os.makedirs(deep)
            self.assertEqual(model("cdi", "--config", "player.cfg", cwd=deep)["user_dir"], "")

    def test_interp_entries(self):
        for hz, want in [(0, 6), (60, 1), (90, 2), (144, 4), (359, 6), (500, 7)]:
            with self.subTest(hz=hz):
                self.assertEqual(model("snes", "--refresh", str(hz))["interp_entries"], want)

    def test_initial_image(self):
        with tempfile.TemporaryDirectory() as d:
            game = os.path.join(d, "game.sfc")
            other = os.path.join(d, "other.sfc")
            for p in (game, other):
                open(p, "wb").close()
            self.assertEqual(model("snes", "--image", game, cwd=d)["image_path"], game)
            # A missing image falls back to the sidecar that names a file.
            with open(os.path.join(d, "rom.cfg"), "w") as f:
                f.write(other + "\r\n")
            self.assertEqual(model("snes", "--image", os.path.join(d, "gone"), cwd=d)["image_path"], other)
            # The host's own sidecar comes first; one naming a missing file is skipped.
            with open(os.path.join(d, "ROM.CFG"), "w") as f:
                f.write(os.path.join(d, "missing.sfc") + "\n")
            self.assertEqual(model("snes", "--rom-sidecar", "ROM.CFG", cwd=d)["image_path"], other)
            with open(os.path.join(d, "mine.cfg"), "w") as f:
                f.write(game + "\n")
            self.assertEqual(model("snes", "--rom-sidecar", "mine.cfg", cwd=d)["image_path"], game)
            os.remove(os.path.join(d, "rom.cfg"))
            with open(os.path.join(d, "disc.cfg"), "w") as f:
                f.write(game + "\n")
            self.assertEqual(model("snes", cwd=d)["image_path"], game)


if __name__ == "__main__":
    unittest.main()
